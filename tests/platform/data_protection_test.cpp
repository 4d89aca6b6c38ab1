#include <gtest/gtest.h>

#include <fstream>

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

  const auto chave = raiz / MachineDataProtection::kArquivoChave;
  EXPECT_EQ(std::filesystem::file_size(chave), 32u);
  const auto permissoes = std::filesystem::status(chave).permissions();
  EXPECT_EQ(permissoes & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST(DataProtection, WhatThisMachineDidNotProtectDoesNotUnprotect) {
  TempDir dir;
  const MachineDataProtection maquina(dir.Caminho() / "a");
  const MachineDataProtection outraMaquina(dir.Caminho() / "b");
  const std::string protegido = maquina.Proteger("segredo");
  std::string danificado = protegido;
  danificado[danificado.size() / 2] = danificado[danificado.size() / 2] == 'A' ? 'B' : 'A';

  for (const std::string& valor :
       {outraMaquina.Proteger("segredo"), danificado, std::string("minhasenha"),
        std::string("bWluaGFzZW5oYQ=="), std::string(""), std::string("@@@")}) {
    EXPECT_EQ(maquina.Desproteger(valor), std::nullopt) << valor;
  }
}

TEST(DataProtection, ADamagedKeyFileFailsProtectionAndIsNotReplaced) {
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
