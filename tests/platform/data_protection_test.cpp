#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/data_protection.h"
#include "support/temp_dir.h"

namespace kelmora::platform {
namespace {

using testing::LerTudo;
using testing::TempDir;

TEST(DataProtection, RoundTripsAndCreatesAnOwnerOnlyKeyOnFirstUse) {
  TempDir dir;
  const auto raiz = dir.Caminho() / "Norvadelix";
  const MachineDataProtection protecao(raiz);
  EXPECT_FALSE(std::filesystem::exists(raiz / MachineDataProtection::kArquivoChave));

  const std::string segredo = "s3nh@ \"com\" aspas; DROP TABLE x;--çã";
  const std::string protegido = protecao.Proteger(segredo);
  EXPECT_EQ(protegido.find("s3nh"), std::string::npos);
  EXPECT_EQ(protecao.Desproteger(protegido), segredo);
  // Each protection uses a fresh nonce: the same text never gives the same stored form.
  EXPECT_NE(protecao.Proteger(segredo), protegido);
  EXPECT_EQ(protecao.Desproteger(protecao.Proteger("")), "");

#ifdef _WIN32
  // DPAPI keeps the machine's key itself: nothing is written under the root.
  EXPECT_FALSE(std::filesystem::exists(raiz / MachineDataProtection::kArquivoChave));
  return;
#endif
  const auto chave = raiz / MachineDataProtection::kArquivoChave;
  EXPECT_EQ(std::filesystem::file_size(chave), 32u);
  const auto permissoes = std::filesystem::status(chave).permissions();
  EXPECT_EQ(permissoes & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST(DataProtection, WhatThisMachineDidNotProtectDoesNotUnprotect) {
  TempDir dir;
  const MachineDataProtection maquina(dir.Caminho() / "a");
  const std::string protegido = maquina.Proteger("segredo");
  std::string danificado = protegido;
  // Damage near the end, where every form keeps what is authenticated (cipher text, signature):
  // Wine's DPAPI does not authenticate the description in the middle of its blob.
  char& letra = danificado[danificado.size() - 8];
  letra = letra == 'A' ? 'B' : 'A';
  std::vector<std::string> alheios = {danificado, std::string("minhasenha"),
                                      std::string("bWluaGFzZW5oYQ=="), std::string(""),
                                      std::string("@@@")};
#ifndef _WIN32
  // Off Windows a machine is its key file: another root stands for another machine. DPAPI's key
  // is the machine's own, whatever the root.
  alheios.push_back(MachineDataProtection(dir.Caminho() / "b").Proteger("segredo"));
#endif
  for (const std::string& valor : alheios) {
    EXPECT_EQ(maquina.Desproteger(valor), std::nullopt) << valor;
  }
}

TEST(DataProtection, ADamagedKeyFileFailsProtectionAndIsNotReplaced) {
#ifdef _WIN32
  GTEST_SKIP() << "DPAPI keeps no key file";
#endif
  TempDir dir;
  const MachineDataProtection protecao(dir.Caminho());
  const std::string protegido = protecao.Proteger("segredo");
  std::ofstream(dir.Caminho() / MachineDataProtection::kArquivoChave, std::ios::trunc) << "curta";
  EXPECT_THROW(protecao.Proteger("outro"), ErroProtecao);
  EXPECT_EQ(protecao.Desproteger(protegido), std::nullopt);
  EXPECT_EQ(LerTudo(dir.Caminho() / MachineDataProtection::kArquivoChave), "curta");
}

}  // namespace
}  // namespace kelmora::platform
