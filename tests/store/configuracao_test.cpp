/*
 * Checks how the settings model saves, loads and validates the integration settings, against a
 * real database in a temporary folder. Saving tests call InserirAlterar and then read the table
 * with plain SQL, so the stored form is checked apart from the model's own reading. Loading goes
 * the other way: rows are written with SQL and read through LerLinha and Carregar. The validation
 * tests need no row and work on a Configuracao alone. The fixture is built anew for each test, but
 * the cases looped over inside one test share its database.
 */
#include <gtest/gtest.h>

#include "platform/data_protection.h"
#include "store/banco_local.h"
#include "store/configuracao.h"
#include "support/captured_activity_log.h"
#include "support/temp_dir.h"

namespace kelmora::store {
namespace {

using testing::CapturedActivityLog;
using testing::ManualClock;
using testing::TempDir;

class SettingsTest : public ::testing::Test {
 public:
  // Members are initialised in declaration order, whatever the order here: dir before raiz, and
  // raiz and log before banco, which is given both. Destruction runs in reverse, so banco is gone
  // before dir is.
  SettingsTest() : raiz(dir.Raiz()), banco(raiz, log), protecao(raiz.Raiz()) {
    banco.ConectarBanco();
  }
  // Settings that pass both validations; tests start from these and change one thing at a time.
  Configuracao Valida() const {
    Configuracao c;
    c.Usuario = "loja";
    c.Senha = "s3gr3do";
    c.Email = "loja@kelmora.test";
    return c;
  }
  // Gives the whole table as text, with "|" between columns and ";" after each row, so a second
  // row would show up in any comparison.
  std::string Linha(const std::string& colunas) {
    RecordSet rs = banco.Preparar("select " + colunas + " from APIINTEGRACAO").Abrir();
    std::string texto;
    for (rs.Primeiro(); !rs.Fim(); rs.Proximo()) {
      for (std::size_t c = 0; c < rs.Campos().size(); ++c) {
        // A null prints as "null" and an empty text as nothing, which keeps the two apart:
        // "2||Obrigado" holds an empty MODELO.
        texto += (c ? "|" : "") + (rs.Nulo(rs.Campos()[c].nome) ? std::string("null")
                                                                : rs.Texto(rs.Campos()[c].nome));
      }
      texto += ";";
    }
    return texto;
  }

  TempDir dir;
  platform::DataRoot raiz;
  CapturedActivityLog log;
  BancoLocal banco;
  platform::MachineDataProtection protecao;
  // Fixed time, so the modification date written by a save can be compared as exact text.
  ManualClock relogio{{2026, 12, 14, 16, 3, 18, 0}};
  ConfiguracaoNoBanco modelo{banco, protecao, log, relogio};
};

TEST_F(SettingsTest, FirstSaveInsertsKeyOneAndLaterSavesUpdateIt) {
  Configuracao c = Valida();
  c.AgruparPorGrupo = false;
  c.TempoConsulta = 45;
  c.SomenteAceitos = false;
  c.AceitarPedido = true;
  c.Via = 2;
  ASSERT_TRUE(modelo.InserirAlterar(c));
  // The flags are stored as codes: AgruparPorGrupo false gives "I", SomenteAceitos false gives
  // "AGUARDANDO" and AceitarPedido true gives 1.
  EXPECT_EQ(Linha("CODIGOAPIINTEGRACAO, USUARIO, IMPRESSAO, TEMPO_CONSULTA, SITUACAO_PEDIDO, "
                  "ACEITA_PEDIDO, VIA, MODELO, MENSAGEMRODAPE, DATACRIACAO, DATAMODIFICACAO"),
            "1|loja|I|45|AGUARDANDO|1|2||Obrigado e volte sempre!|null|2026-12-14 16:03:18;");
  // The password is stored protected, never as typed.
  EXPECT_EQ(Linha("SENHA").find("s3gr3do"), std::string::npos);

  // The same user name again still counts as an update: one row.
  c.Email = "outro@kelmora.test";
  ASSERT_TRUE(modelo.InserirAlterar(c));
  EXPECT_EQ(Linha("CODIGOAPIINTEGRACAO, EMAIL"), "1|outro@kelmora.test;");
  EXPECT_EQ(log.Mensagens("InserirAlterar"),
            (std::vector<std::string>{"Inicio", "Fim", "Inicio", "Fim"}));
}

TEST_F(SettingsTest, AChangedLoginDiscardsTheStoredCommunicationCodes) {
  struct Caso {
    const char* nome;
    void (*mudar)(Configuracao&);
    bool descarta;
  };
  for (const Caso& k : {Caso{"nada", [](Configuracao&) {}, false},
                        Caso{"via", [](Configuracao& c) { c.Via = 3; }, false},
                        Caso{"usuario", [](Configuracao& c) { c.Usuario = "outra"; }, true},
                        Caso{"senha", [](Configuracao& c) { c.Senha = "outra"; }, true},
                        Caso{"email", [](Configuracao& c) { c.Email = "o@kelmora.test"; }, true}}) {
    SCOPED_TRACE(k.nome);
    // Puts the login back to the baseline, since the previous case may have left another one. This
    // save can itself discard the codes, so the row to watch is planted only after it.
    ASSERT_TRUE(modelo.InserirAlterar(Valida()));
    // The "nada" and "via" cases keep their row; without this delete it would still be there for
    // the next case.
    banco.Executar("DELETE FROM APIINTEGRACAOUSUARIO");
    banco.Executar("INSERT INTO APIINTEGRACAOUSUARIO (CODIGOAPIINTEGRACAOUSUARIO) VALUES (1)");
    Configuracao c = Valida();
    k.mudar(c);
    ASSERT_TRUE(modelo.InserirAlterar(c));
    const FieldValue codigos =
        banco.Preparar("select count(*) from APIINTEGRACAOUSUARIO").PrimeiroValor();
    EXPECT_EQ(ComoInteiro(codigos), k.descarta ? 0 : 1);
  }
}

TEST_F(SettingsTest, LoadingReadsTheRowAsTheSettingsViewDoes) {
  struct Caso {
    const char* impressao;
    const char* situacao;
    int aceita;
    const char* modelo;
    bool porGrupo;
    bool somenteAceitos;
    bool aceitarPedido;
    const char* modeloCarregado;
  };
  // The last case holds values outside the known ones: "x" loads as not grouped, "qualquer" as
  // accepted only, and 2 as not accepting. "epson" differs from "Epson" in case, so the model
  // already set is kept.
  for (const Caso& k : {Caso{"G", "ACEITO", 0, "Epson", true, true, false, "Epson"},
                        Caso{"I", "AGUARDANDO", 1, "Sweda", false, false, true, "Sweda"},
                        Caso{"x", "qualquer", 2, "epson", false, true, false, "Bematech"}}) {
    banco.Executar("DELETE FROM APIINTEGRACAO");
    banco.Executar(std::string("INSERT INTO APIINTEGRACAO (CODIGOAPIINTEGRACAO, USUARIO, SENHA, "
                               "EMAIL, IMPRESSAO, TEMPO_CONSULTA, SITUACAO_PEDIDO, ACEITA_PEDIDO, "
                               "MODELO, VIA) VALUES (1, 'loja', 'senha em texto', 'e@x', '") +
                   k.impressao + "', 60, '" + k.situacao + "', " + std::to_string(k.aceita) +
                   ", '" + k.modelo + "', 1)");
    Configuracao c;
    c.Modelo = "Bematech";  // what the list showed before loading
    modelo.Carregar(*modelo.LerLinha(), c);
    SCOPED_TRACE(k.impressao);
    EXPECT_EQ(c.AgruparPorGrupo, k.porGrupo);
    EXPECT_EQ(c.SomenteAceitos, k.somenteAceitos);
    EXPECT_EQ(c.AceitarPedido, k.aceitarPedido);
    EXPECT_EQ(c.Modelo, k.modeloCarregado);
    EXPECT_EQ(c.TempoConsulta, 60);
    // A row of an earlier release holds the password as typed.
    EXPECT_EQ(c.Senha, "senha em texto");
  }
}

TEST_F(SettingsTest, PasswordRoundTripsThroughItsProtectedForm) {
  ASSERT_TRUE(modelo.InserirAlterar(Valida()));
  // Starts from defaults, so the values compared below can only have come from the row.
  Configuracao c;
  modelo.Carregar(*modelo.LerLinha(), c);
  EXPECT_EQ(c.Senha, "s3gr3do");
  EXPECT_EQ(c.Usuario, "loja");
}

TEST_F(SettingsTest, EmptyLoginFieldsAreRefusedInOrder) {
  struct Caso {
    const char* usuario;
    const char* senha;
    const char* email;
    const char* mensagem;
  };
  // Each case fills one more field than the one before, so the message shows which check comes
  // first. Spaces and tabs alone count as empty.
  for (const Caso& k :
       {Caso{"   ", "", "", "Campo Obrigatório : Informe o Usuário do KelmoraPDV."},
        Caso{"loja", " \t", "", "Campo Obrigatório : Informe o Senha do KelmoraPDV."},
        Caso{"loja", "x", "",
             "Campo Obrigatório : Informe um E-mail padrão cadastrado no KelmoraPDV."}}) {
    Configuracao c;
    c.Usuario = k.usuario;
    c.Senha = k.senha;
    c.Email = k.email;
    const auto problema = c.ValidarLogin();
    ASSERT_TRUE(problema.has_value());
    EXPECT_EQ(problema->mensagem, k.mensagem);
  }
  EXPECT_FALSE(Valida().ValidarLogin().has_value());
}

TEST_F(SettingsTest, ValuesOutsideTheirRulesAreNamedWithTheRule) {
  struct Caso {
    void (*mudar)(Configuracao&);
    std::optional<CampoDaConfiguracao> campo;
  };
  // The interval is tried on both sides of its limits: 29 and 151 are refused, 150 is accepted.
  for (const Caso& k : {
           Caso{[](Configuracao&) {}, std::nullopt},
           Caso{[](Configuracao& c) { c.TempoConsulta = 29; }, CampoDaConfiguracao::TempoConsulta},
           Caso{[](Configuracao& c) { c.TempoConsulta = 151; }, CampoDaConfiguracao::TempoConsulta},
           Caso{[](Configuracao& c) { c.TempoConsulta = 150; }, std::nullopt},
           Caso{[](Configuracao& c) { c.Modelo = "epson"; }, CampoDaConfiguracao::Modelo},
           Caso{[](Configuracao& c) { c.Modelo = "Sweda"; }, std::nullopt},
           Caso{[](Configuracao& c) { c.Via = -1; }, CampoDaConfiguracao::Via},
           Caso{[](Configuracao& c) { c.PulaLinhaRodape = -1; },
                CampoDaConfiguracao::PulaLinhaRodape},
       }) {
    Configuracao c = Valida();
    k.mudar(c);
    const auto problema = c.ValidarValores();
    // Stops the test on a mismatch, so k.campo surely has a value when it is read below.
    ASSERT_EQ(problema.has_value(), k.campo.has_value());
    if (problema) {
      EXPECT_EQ(problema->campo, *k.campo);
      EXPECT_NE(problema->mensagem.find(RegraDoCampo(*k.campo)), std::string::npos);
    }
  }
  EXPECT_EQ(RegraDoCampo(CampoDaConfiguracao::TempoConsulta), "aceita de 30 a 150 segundos.");
  EXPECT_EQ(RegraDoCampo(CampoDaConfiguracao::Modelo), "aceita Bematech, Epson, Elgin ou Sweda.");
}

TEST_F(SettingsTest, AFailedSaveRollsBackAndLogs) {
  // Without its table the save must fail, and it reports this by returning false rather than by
  // throwing.
  banco.Executar("DROP TABLE APIINTEGRACAO");
  EXPECT_FALSE(modelo.InserirAlterar(Valida()));
  const auto mensagens = log.Mensagens("InserirAlterar");
  ASSERT_FALSE(mensagens.empty());
  // rfind from position 0 can match only at the start, so 0 means the last entry begins with
  // "Except : ".
  EXPECT_EQ(mensagens.back().rfind("Except : ", 0), 0u);
}

}  // namespace
}  // namespace kelmora::store
