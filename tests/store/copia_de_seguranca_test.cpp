#include <gtest/gtest.h>

#include <fstream>

#include "store/copia_de_seguranca.h"
#include "store/substituir_banco_danificado.h"
#include "store_fixture.h"
#include "support/danificar_banco.h"

namespace kelmora::store {
namespace {

using testing::Dano;

const platform::LocalDateTime kAgora{2026, 12, 14, 16, 3, 18, 0};

// Off Windows, the file or folder only its owner may use. On Windows the data root's access list
// is the installer's (RestringirAoDono does nothing there), so nothing is asked of a file.
bool SoDoDono(const std::filesystem::path& caminho) {
#ifdef _WIN32
  static_cast<void>(caminho);
  return true;
#else
  using std::filesystem::perms;
  const perms modo = std::filesystem::status(caminho).permissions() & perms::all;
  return modo == (std::filesystem::is_directory(caminho) ? perms::owner_all
                                                         : perms::owner_read | perms::owner_write);
#endif
}

std::vector<std::string> Nomes(const std::filesystem::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& arquivo : testing::ArquivosSob(pasta))
    nomes.push_back(arquivo.filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

class CopiaDeSegurancaTest : public StoreTest {
 protected:
  std::filesystem::path Pasta() const { return PastaDeCopias(dir_.Raiz()); }

  // Comandas 1 to `quantas`, with a long note each, so that the file spans many pages.
  void Comandas(int primeira, int quantas) {
    banco_.IniciarTransacao();
    ComandoSql insere =
        banco_.Preparar("INSERT INTO COMANDA (CODIGOCOMANDA, OBSERVACAO) VALUES (:C, :O)");
    for (int c = primeira; c < primeira + quantas; ++c) {
      insere.Vincular("C", FieldValue(std::int64_t{c}));
      insere.Vincular("O", FieldValue(std::string(500, 'x')));
      insere.Executar();
    }
    banco_.Confirmar();
  }

  CopiaDeSeguranca::Situacao AteOFim(CopiaDeSeguranca& copia) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto situacao = copia.Avancar();
    while ((situacao == CopiaDeSeguranca::Situacao::Copiando ||
            situacao == CopiaDeSeguranca::Situacao::Verificando) &&
           std::chrono::steady_clock::now() < limite) {
      if (situacao == CopiaDeSeguranca::Situacao::Verificando) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      situacao = copia.Avancar();
    }
    return situacao;
  }

  std::int64_t ComandasEm(const std::filesystem::path& arquivo) {
    ConexaoSqlite conexao(arquivo, ConexaoSqlite::Modo::SomenteLeitura);
    return ComoInteiro(ComandoSql(conexao, "select count(*) from COMANDA").PrimeiroValor());
  }
};

TEST_F(CopiaDeSegurancaTest, CopiesInStepsWithTheWritesBetweenThemChecksNamesAndKeepsTheNewest) {
  Comandas(1, 4000);  // about 2 MB: several steps
  CopiaDeSeguranca copia(banco_, Pasta(), kAgora, 3);
  ASSERT_EQ(copia.Avancar(), CopiaDeSeguranca::Situacao::Copiando) << copia.Falha();
  EXPECT_GT(copia.PaginasNoTotal(), 2 * CopiaDeSeguranca::kPaginasPorPasso);
  EXPECT_EQ(copia.PaginasCopiadas(), CopiaDeSeguranca::kPaginasPorPasso);
  // The engine's own commits between two steps go into the copy.
  Comandas(5000, 1);
  ASSERT_EQ(AteOFim(copia), CopiaDeSeguranca::Situacao::Gravada) << copia.Falha();
  EXPECT_EQ(copia.Arquivo(), Pasta() / "Banco-20261214-160318.sqlite");
  EXPECT_EQ(ComandasEm(copia.Arquivo()), 4001);
  EXPECT_FALSE(ProblemaNoArquivo(copia.Arquivo()));
  EXPECT_TRUE(SoDoDono(copia.Arquivo()));
  EXPECT_TRUE(SoDoDono(Pasta()));

  // Three more in the same second and one a day later: the three newest stay, newest first.
  for (int i = 0; i < 3; ++i) {
    CopiaDeSeguranca outra(banco_, Pasta(), kAgora, 3);
    ASSERT_EQ(AteOFim(outra), CopiaDeSeguranca::Situacao::Gravada) << outra.Falha();
  }
  CopiaDeSeguranca seguinte(banco_, Pasta(), {2026, 12, 15, 9, 0, 0, 0}, 3);
  ASSERT_EQ(AteOFim(seguinte), CopiaDeSeguranca::Situacao::Gravada) << seguinte.Falha();
  EXPECT_EQ(Nomes(Pasta()), (std::vector<std::string>{"Banco-20261214-160318-3.sqlite",
                                                      "Banco-20261214-160318-4.sqlite",
                                                      "Banco-20261215-090000.sqlite"}));
  const auto copias = CopiasGuardadas(Pasta());
  ASSERT_EQ(copias.size(), 3u);
  EXPECT_EQ(copias[0].arquivo.filename(), "Banco-20261215-090000.sqlite");
  EXPECT_EQ(copias[1].arquivo.filename(), "Banco-20261214-160318-4.sqlite");
  EXPECT_EQ(copias[1].data, kAgora);
}

TEST_F(CopiaDeSegurancaTest, ACopyStoppedHalfwayLeavesNoFile) {
  Comandas(1, 4000);
  {
    CopiaDeSeguranca copia(banco_, Pasta(), kAgora, 3);
    ASSERT_EQ(copia.Avancar(), CopiaDeSeguranca::Situacao::Copiando);
  }
  EXPECT_TRUE(Nomes(Pasta()).empty());
  // The store reopened under it: the copy stops at its next step.
  CopiaDeSeguranca copia(banco_, Pasta(), kAgora, 3);
  ASSERT_EQ(copia.Avancar(), CopiaDeSeguranca::Situacao::Copiando);
  banco_.ConectarBanco();
  EXPECT_EQ(copia.Avancar(), CopiaDeSeguranca::Situacao::Falhou);
  EXPECT_NE(copia.Falha().find("Banco-20261214-160318.sqlite"), std::string::npos) << copia.Falha();
  EXPECT_TRUE(Nomes(Pasta()).empty());
}

class DanoNoArquivo : public CopiaDeSegurancaTest, public ::testing::WithParamInterface<Dano> {};

// Each kind of damage is told at the start (the full check); the damaged header and the lost
// end already when the file is opened or read again.
TEST_P(DanoNoArquivo, IsToldAsDamageAndTheNewestGoodBackupTakesItsPlace) {
  const Dano dano = GetParam();
  Comandas(1, 200);
  CopiaDeSeguranca antiga(banco_, Pasta(), {2026, 12, 13, 8, 0, 0, 0}, 3);
  ASSERT_EQ(AteOFim(antiga), CopiaDeSeguranca::Situacao::Gravada) << antiga.Falha();
  Comandas(201, 1);
  CopiaDeSeguranca boa(banco_, Pasta(), {2026, 12, 14, 8, 0, 0, 0}, 3);
  ASSERT_EQ(AteOFim(boa), CopiaDeSeguranca::Situacao::Gravada) << boa.Falha();
  // The newest backup is damaged itself (the disk that fails): it is passed over.
  CopiaDeSeguranca estragada(banco_, Pasta(), {2026, 12, 14, 12, 0, 0, 0}, 3);
  ASSERT_EQ(AteOFim(estragada), CopiaDeSeguranca::Situacao::Gravada) << estragada.Falha();
  testing::Danificar(estragada.Arquivo(), Dano::Cabecalho);

  const bool vistoAoLer = dano != Dano::PaginaDoMeio;
  testing::Danificar(dir_.Raiz().ArquivoBanco(), dano);
  if (vistoAoLer) {
    try {
      banco_.ConferirArquivo();
      ADD_FAILURE() << "the damage went unseen";
    } catch (const ErroBanco& e) {
      EXPECT_TRUE(e.Danificado()) << e.what();
    }
  }
  banco_.Desconectar();
  for (const Verificacao verificacao : {Verificacao::Abertura, Verificacao::Integridade}) {
    if (verificacao == Verificacao::Abertura && !vistoAoLer) continue;
    try {
      banco_.ConectarBanco(verificacao);
      ADD_FAILURE() << "the damage went unseen";
    } catch (const ErroBanco& e) {
      EXPECT_TRUE(e.Danificado()) << e.what();
      EXPECT_FALSE(banco_.Conectado());
    }
  }

  // A journal left beside it (a power cut in the middle of a commit) goes with it.
  std::ofstream(dir_.Raiz().ArquivoBanco().string() + "-journal") << "jornal";
  const SubstituicaoDoBanco feita = SubstituirBancoDanificado(dir_.Raiz(), kAgora, "motivo");
  const auto pasta = dir_.Raiz().PastaPrograma();
  ASSERT_EQ(feita.guardados.size(), 2u);
  EXPECT_EQ(feita.guardados[0], pasta / "Banco-danificado-20261214-160318.sqlite");
  EXPECT_EQ(feita.guardados[1], pasta / "Banco-danificado-20261214-160318.sqlite-journal");
  for (const auto& guardado : feita.guardados)
    EXPECT_TRUE(SoDoDono(guardado)) << guardado;
  EXPECT_EQ(testing::LerTudo(feita.guardados[1]), "jornal");
  ASSERT_TRUE(feita.restaurada);
  EXPECT_EQ(feita.restaurada->arquivo, boa.Arquivo());
  EXPECT_EQ(feita.restaurada->data, (platform::LocalDateTime{2026, 12, 14, 8, 0, 0, 0}));
  ASSERT_EQ(feita.recusadas.size(), 1u);
  EXPECT_EQ(feita.recusadas[0].rfind(estragada.Arquivo().string() + ": ", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir_.Raiz().ArquivoBanco().string() + "-journal"));
  EXPECT_TRUE(SoDoDono(dir_.Raiz().ArquivoBanco()));
  ASSERT_TRUE(banco_.ConectarBanco(Verificacao::Integridade));
  EXPECT_EQ(Contar("COMANDA"), 201);
}

INSTANTIATE_TEST_SUITE_P(Danos, DanoNoArquivo,
                         ::testing::Values(Dano::Cabecalho, Dano::PaginaDoMeio, Dano::Truncado),
                         [](const auto& caso) { return testing::NomeDoDano(caso.param); });

TEST_F(CopiaDeSegurancaTest, WithNoGoodBackupTheDamagedFileIsKeptAndNoStoreIsLeft) {
  testing::Danificar(dir_.Raiz().ArquivoBanco(), Dano::Cabecalho);
  banco_.Desconectar();
  const SubstituicaoDoBanco feita = SubstituirBancoDanificado(dir_.Raiz(), kAgora, "motivo");
  EXPECT_FALSE(feita.restaurada);
  EXPECT_TRUE(feita.recusadas.empty());
  ASSERT_EQ(feita.guardados.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(feita.guardados[0]));
  EXPECT_FALSE(std::filesystem::exists(dir_.Raiz().ArquivoBanco()));
  // The next connection makes a new store.
  EXPECT_FALSE(banco_.ConectarBanco());
  EXPECT_EQ(Contar("COMANDA"), 0);
}

TEST_F(CopiaDeSegurancaTest, AFileWithNoTableAtAllIsDamage) {
  banco_.Desconectar();
  std::filesystem::resize_file(dir_.Raiz().ArquivoBanco(), 0);
  try {
    banco_.ConectarBanco();
    ADD_FAILURE() << "an emptied file was taken as a store";
  } catch (const ErroBanco& e) {
    EXPECT_TRUE(e.Danificado()) << e.what();
  }
}

}  // namespace
}  // namespace kelmora::store
