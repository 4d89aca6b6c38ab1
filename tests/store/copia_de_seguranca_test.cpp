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

  // A statement on the main connection; throws when it fails.
  void Sql(const std::string& sql) { banco_.ConexaoAberta()->Executar(sql); }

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
  EXPECT_EQ(copia.Arquivo(), Pasta() / "Banco-00000001-20261214-160318.sqlite");
  EXPECT_TRUE(copia.IndicesAReconstruirNoBanco().empty());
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
  EXPECT_EQ(Nomes(Pasta()), (std::vector<std::string>{"Banco-00000003-20261214-160318.sqlite",
                                                      "Banco-00000004-20261214-160318.sqlite",
                                                      "Banco-00000005-20261215-090000.sqlite"}));
  const auto copias = CopiasGuardadas(Pasta());
  ASSERT_EQ(copias.size(), 3u);
  EXPECT_EQ(copias[0].arquivo.filename(), "Banco-00000005-20261215-090000.sqlite");
  EXPECT_EQ(copias[1].arquivo.filename(), "Banco-00000004-20261214-160318.sqlite");
  EXPECT_EQ(copias[1].data, kAgora);
  EXPECT_EQ(copias[1].numero, 4);
}

// What CopiasGuardadas reads from a name, and the order it gives: by number, then the names
// from before the numbers by date and repetition, whatever the dates of the numbered ones.
TEST_F(CopiaDeSegurancaTest, NamesAreListedByNumberThenTheUnnumberedByDate) {
  struct Caso {
    const char* nome;
    std::int64_t numero;  // -1: not a backup
    platform::LocalDateTime data;
  };
  const Caso casos[] = {
      {"Banco-00000042-20261218-101500.sqlite", 42, {2026, 12, 18, 10, 15, 0, 0}},
      {"Banco-00000003-20200101-000000.sqlite", 3, {2020, 1, 1, 0, 0, 0, 0}},
      {"Banco-123456789-20261218-101500.sqlite", 123456789, {2026, 12, 18, 10, 15, 0, 0}},
      {"Banco-20301231-235959.sqlite", 0, {2030, 12, 31, 23, 59, 59, 0}},
      {"Banco-20261210-080000.sqlite", 0, {2026, 12, 10, 8, 0, 0, 0}},
      {"Banco-20261210-080000-2.sqlite", 0, {2026, 12, 10, 8, 0, 0, 0}},
      {"Banco-00000042-20261218-101500.sqlite.parcial", -1, {}},
      {"Banco-00000042-20261218-101500.sqlite.parcial-journal", -1, {}},
      {"Banco-00000000-20261218-101500.sqlite", -1, {}},
      {"Banco-42-20261218-101500.sqlite", -1, {}},
      {"Banco-00000042-20261218.sqlite", -1, {}},
      {"Banco-00000042-20261218-1015.sqlite", -1, {}},
      {"Banco-danificado-20261218-101500.sqlite", -1, {}},
      {"Banco-20261210-080000-x.sqlite", -1, {}},
  };
  std::filesystem::create_directories(Pasta());
  for (const Caso& caso : casos)
    std::ofstream(Pasta() / caso.nome) << "x";

  const std::vector<std::string> ordem = {
      "Banco-123456789-20261218-101500.sqlite", "Banco-00000042-20261218-101500.sqlite",
      "Banco-00000003-20200101-000000.sqlite",  "Banco-20301231-235959.sqlite",
      "Banco-20261210-080000-2.sqlite",         "Banco-20261210-080000.sqlite"};
  const auto copias = CopiasGuardadas(Pasta());
  std::vector<std::string> listadas;
  for (const CopiaGuardada& copia : copias) {
    const std::string nome = copia.arquivo.filename().string();
    listadas.push_back(nome);
    for (const Caso& caso : casos) {
      if (nome != caso.nome) continue;
      EXPECT_EQ(copia.numero, caso.numero) << nome;
      EXPECT_EQ(copia.data, caso.data) << nome;
    }
  }
  EXPECT_EQ(listadas, ordem);
  // The next backup takes the number after the highest.
  EXPECT_EQ(NomeDaProximaCopia(Pasta(), kAgora),
            Pasta() / "Banco-123456790-20261214-160318.sqlite");
}

// The machine's clock was once years ahead: a backup named 2030 is there. The backups made
// since are kept and preferred over it, and it goes once there are as many as are kept.
TEST_F(CopiaDeSegurancaTest, ABackupDatedInTheFutureGivesWayToTheNumberedOnes) {
  Comandas(1, 10);
  std::filesystem::create_directories(Pasta());
  const std::filesystem::path futura = Pasta() / "Banco-20301231-235959.sqlite";
  const std::filesystem::path antiga = Pasta() / "Banco-20261201-080000.sqlite";
  CopiarBanco(dir_.Raiz().ArquivoBanco(), futura);
  CopiarBanco(dir_.Raiz().ArquivoBanco(), antiga);

  Comandas(11, 1);
  CopiaDeSeguranca primeira(banco_, Pasta(), kAgora, 2);
  ASSERT_EQ(AteOFim(primeira), CopiaDeSeguranca::Situacao::Gravada) << primeira.Falha();
  EXPECT_EQ(primeira.Arquivo().filename(), "Banco-00000001-20261214-160318.sqlite");
  EXPECT_EQ(Nomes(Pasta()), (std::vector<std::string>{"Banco-00000001-20261214-160318.sqlite",
                                                      "Banco-20301231-235959.sqlite"}));
  ASSERT_EQ(CopiasGuardadas(Pasta()).front().arquivo, primeira.Arquivo());

  // A damaged store is replaced by the backup made last, not by the one dated last.
  testing::Danificar(dir_.Raiz().ArquivoBanco(), Dano::Cabecalho);
  banco_.Desconectar();
  const SubstituicaoDoBanco feita = SubstituirBancoDanificado(dir_.Raiz(), kAgora, "motivo");
  ASSERT_TRUE(feita.restaurada);
  EXPECT_EQ(feita.restaurada->arquivo, primeira.Arquivo());
  EXPECT_EQ(feita.restaurada->data, kAgora);
  ASSERT_TRUE(banco_.ConectarBanco());
  EXPECT_EQ(Contar("COMANDA"), 11);

  CopiaDeSeguranca segunda(banco_, Pasta(), {2026, 12, 15, 9, 0, 0, 0}, 2);
  ASSERT_EQ(AteOFim(segunda), CopiaDeSeguranca::Situacao::Gravada) << segunda.Falha();
  EXPECT_EQ(Nomes(Pasta()), (std::vector<std::string>{"Banco-00000001-20261214-160318.sqlite",
                                                      "Banco-00000002-20261215-090000.sqlite"}));
}

// What a stop or a power cut left of earlier backups goes when the next one begins; other
// files stay.
TEST_F(CopiaDeSegurancaTest, LeftoversOfCopiesCutShortGoWhenABackupBegins) {
  std::filesystem::create_directories(Pasta());
  const char* restos[] = {"Banco-00000007-20261213-080000.sqlite.parcial",
                          "Banco-00000007-20261213-080000.sqlite.parcial-journal",
                          "Banco-20261212-080000.sqlite.parcial"};
  for (const char* resto : restos)
    std::ofstream(Pasta() / resto) << "resto";
  std::ofstream(Pasta() / "leia-me.txt") << "do técnico";
  Comandas(1, 4000);  // more than one step

  CopiaDeSeguranca copia(banco_, Pasta(), kAgora, 3);
  ASSERT_EQ(copia.Avancar(), CopiaDeSeguranca::Situacao::Copiando) << copia.Falha();
  EXPECT_EQ(Nomes(Pasta()), (std::vector<std::string>{
                                "Banco-00000001-20261214-160318.sqlite.parcial", "leia-me.txt"}));
  ASSERT_EQ(AteOFim(copia), CopiaDeSeguranca::Situacao::Gravada) << copia.Falha();
  EXPECT_EQ(Nomes(Pasta()),
            (std::vector<std::string>{"Banco-00000001-20261214-160318.sqlite", "leia-me.txt"}));
}

// The pending items of comanda 7 as the print cycles find them: through the index of the items
// not printed yet (INDEXED BY makes sure of it).
std::vector<std::int64_t> PendentesPeloIndice(ConexaoSqlite& conexao) {
  RecordSet itens = ComandoSql(conexao,
                               "select CODIGOCOMANDAPRODUTO from COMANDAPRODUTO indexed by "
                               "IDX_COMANDAPRODUTO_PENDENTE where coalesce(IMPRESSO,0)=0 and "
                               "CODIGOCOMANDA=7 and NUMERO=1 order by CODIGOCOMANDAPRODUTO")
                        .Abrir();
  std::vector<std::int64_t> codigos;
  for (itens.Primeiro(); !itens.Fim(); itens.Proximo())
    codigos.push_back(itens.Inteiro64("CODIGOCOMANDAPRODUTO"));
  return codigos;
}

std::string ItemPendente(int codigo) {
  return "insert into COMANDAPRODUTO (CODIGOCOMANDA, NUMERO, CODIGOCOMANDAPRODUTO) values (7, 1, " +
         std::to_string(codigo) + ")";
}

// The store's index of pending items lost rows (a write torn on its way to the disk): the
// quick check passes, the items are missed by the print cycles, and every backup would copy
// the damage. The backup's integrity check finds it, REINDEX mends the copy, and the store
// is mended the same way on its own connection.
TEST_F(CopiaDeSegurancaTest, AnIndexThatLostRowsIsRebuiltInTheCopyAndInTheStore) {
  Sql(ItemPendente(1));
  Sql(ItemPendente(2));
  banco_.Desconectar();
  testing::DesatualizarIndice(
      dir_.Raiz().ArquivoBanco(), "IDX_COMANDAPRODUTO_PENDENTE",
      {ItemPendente(3), ItemPendente(4), ItemPendente(5),
       "update COMANDAPRODUTO set IMPRESSO=1 where CODIGOCOMANDAPRODUTO=1"});
  banco_.ConectarBanco(Verificacao::Integridade);
  ConexaoSqlite& loja = *banco_.ConexaoAberta();
  // The fault: the items added meanwhile are not found, and the one printed meanwhile may be.
  const std::vector<std::int64_t> antes = PendentesPeloIndice(loja);
  ASSERT_TRUE(std::none_of(antes.begin(), antes.end(), [](std::int64_t c) { return c >= 3; }))
      << ::testing::PrintToString(antes);
  EXPECT_FALSE(ProblemaNoArquivo(dir_.Raiz().ArquivoBanco()));

  CopiaDeSeguranca copia(banco_, Pasta(), kAgora, 3);
  ASSERT_EQ(AteOFim(copia), CopiaDeSeguranca::Situacao::Gravada) << copia.Falha();
  EXPECT_FALSE(copia.OrigemSuspeita());
  EXPECT_EQ(copia.IndicesAReconstruirNoBanco(),
            (std::vector<std::string>{"IDX_COMANDAPRODUTO_PENDENTE"}));
  const std::vector<std::string>& queixas = copia.QueixasDosIndices();
  EXPECT_NE(std::find(queixas.begin(), queixas.end(),
                      "wrong # of entries in index IDX_COMANDAPRODUTO_PENDENTE"),
            queixas.end())
      << ::testing::PrintToString(queixas);
  EXPECT_EQ(std::count_if(queixas.begin(), queixas.end(),
                          [](const std::string& q) {
                            return q.rfind("row ", 0) == 0 &&
                                   q.ends_with(" missing from index IDX_COMANDAPRODUTO_PENDENTE");
                          }),
            3)
      << ::testing::PrintToString(queixas);
  {
    ConexaoSqlite guardada(copia.Arquivo(), ConexaoSqlite::Modo::SomenteLeitura);
    EXPECT_EQ(guardada.ProblemasDeIntegridade(100), std::vector<std::string>{});
    EXPECT_EQ(PendentesPeloIndice(guardada), (std::vector<std::int64_t>{2, 3, 4, 5}));
  }
  // The REINDEX left no journal beside the backup.
  EXPECT_EQ(Nomes(Pasta()), (std::vector<std::string>{copia.Arquivo().filename().string()}));

  // What the engine does with the main connection between ticks.
  EXPECT_NE(loja.ProblemasDeIntegridade(100), std::vector<std::string>{});
  loja.ReconstruirIndices(copia.IndicesAReconstruirNoBanco());
  EXPECT_EQ(loja.ProblemasDeIntegridade(100), std::vector<std::string>{});
  EXPECT_EQ(PendentesPeloIndice(loja), (std::vector<std::int64_t>{2, 3, 4, 5}));
}

// The same damage found by a statement rather than a backup (an index entry left for a row gone
// makes a query through the index say "malformed"): the recovery mends the index in place, and
// the store need not be replaced. Damage in the pages is not mended so.
TEST_F(CopiaDeSegurancaTest, TheRecoveryMendsAnIndexInPlaceButNotDamagedPages) {
  for (int codigo = 1; codigo <= 5; ++codigo)
    Sql(ItemPendente(codigo));
  banco_.Desconectar();
  testing::DesatualizarIndice(
      dir_.Raiz().ArquivoBanco(), "IDX_COMANDAPRODUTO_PENDENTE",
      {"delete from COMANDAPRODUTO where CODIGOCOMANDAPRODUTO in (2, 4)", ItemPendente(6)});
  EXPECT_EQ(ReconstruirIndicesDanificados(dir_.Raiz().ArquivoBanco()),
            (std::vector<std::string>{"IDX_COMANDAPRODUTO_PENDENTE"}));
  {
    ConexaoSqlite loja(dir_.Raiz().ArquivoBanco(), ConexaoSqlite::Modo::SomenteLeitura);
    EXPECT_EQ(loja.ProblemasDeIntegridade(100), std::vector<std::string>{});
    EXPECT_EQ(PendentesPeloIndice(loja), (std::vector<std::int64_t>{1, 3, 5, 6}));
  }
  // A sound file: nothing to mend, so nothing said mended.
  EXPECT_EQ(ReconstruirIndicesDanificados(dir_.Raiz().ArquivoBanco()), std::nullopt);

  banco_.ConectarBanco();
  Comandas(1, 400);
  banco_.Desconectar();
  testing::Danificar(dir_.Raiz().ArquivoBanco(), Dano::PaginaDoMeio);
  EXPECT_EQ(ReconstruirIndicesDanificados(dir_.Raiz().ArquivoBanco()), std::nullopt);
}

// A UNIQUE index that misses a second row with the same key: REINDEX cannot mend it (the table
// itself breaks the rule), so the copy fails and the store is to be checked.
TEST_F(CopiaDeSegurancaTest, DamageNoReindexMendsFailsTheCopy) {
  Sql("create table REGISTRO (CHAVE INT)");
  Sql("create unique index IDX_REGISTRO ON REGISTRO (CHAVE)");
  Sql("insert into REGISTRO values (1)");
  banco_.Desconectar();
  testing::DesatualizarIndice(dir_.Raiz().ArquivoBanco(), "IDX_REGISTRO",
                              {"insert into REGISTRO values (1)"});
  banco_.ConectarBanco(Verificacao::Integridade);

  CopiaDeSeguranca copia(banco_, Pasta(), kAgora, 3);
  ASSERT_EQ(AteOFim(copia), CopiaDeSeguranca::Situacao::Falhou);
  EXPECT_TRUE(copia.OrigemSuspeita());
  EXPECT_NE(copia.Falha().find("UNIQUE constraint failed"), std::string::npos) << copia.Falha();
  EXPECT_TRUE(Nomes(Pasta()).empty());
  EXPECT_THROW(banco_.ConexaoAberta()->ReconstruirIndices({"IDX_REGISTRO"}), ErroBanco);
  EXPECT_THROW(banco_.ConexaoAberta()->ReconstruirIndices({"REGISTRO"}), ErroBanco);
}

TEST(IndicesAReconstruir, OnlyComplaintsAboutAnIndexsEntriesNameIndexes) {
  using Indices = std::optional<std::vector<std::string>>;
  struct Caso {
    std::vector<std::string> queixas;
    Indices esperado;
  };
  const Caso casos[] = {
      {{}, std::vector<std::string>{}},
      {{"row 12 missing from index IDX_A", "row 13 missing from index IDX_A",
        "wrong # of entries in index IDX_A", "row 40 missing from index IDX_B"},
       std::vector<std::string>{"IDX_A", "IDX_B"}},
      {{"wrong # of entries in index IDX_C"}, std::vector<std::string>{"IDX_C"}},
      {{"non-unique entry in index IDX_D"}, std::vector<std::string>{"IDX_D"}},
      // Pages, the file's structure, a table's values: no REINDEX mends them.
      {{"row 12 missing from index IDX_A", "*** in database main ***\nPage 3 is never used"},
       std::nullopt},
      {{"*** in database main ***\nOn tree page 5 cell 2: invalid page number 900"}, std::nullopt},
      {{"NULL value in COMANDA.CODIGOCOMANDA"}, std::nullopt},
      {{"CHECK constraint failed in COMANDA"}, std::nullopt},
      {{"database disk image is malformed [Banco.sqlite]"}, std::nullopt},
      {{"row missing from index IDX_A"}, std::nullopt},
      {{"row x missing from index IDX_A"}, std::nullopt},
      {{"wrong # of entries in index "}, std::nullopt},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(IndicesAReconstruir(caso.queixas), caso.esperado)
        << ::testing::PrintToString(caso.queixas);
  }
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
  EXPECT_NE(copia.Falha().find("Banco-00000001-20261214-160318.sqlite"), std::string::npos)
      << copia.Falha();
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
