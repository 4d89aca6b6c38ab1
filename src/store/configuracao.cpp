/*
 * Checks the shop's settings, words the messages for refused values, and moves the settings
 * between memory and one database row. A save probes for the row with a small update, then runs
 * the full update or the insert, with the stored login compared before either touches it. Loading
 * goes the other way and turns stored texts into flags, with a fallback for unknown ones.
 * Validation stands apart: neither loading nor saving calls it, so the caller must run it before a
 * save.
 */
#include "store/configuracao.h"

#include <algorithm>

#include "store/api_integracao_repositorio.h"

namespace kelmora::store {

namespace {

constexpr const char* kPasso = "InserirAlterar";

// Setting the user tells whether the row exists: SQLite counts a matched row as changed even when
// the value stays the same. Parameter names match without regard to case, so this spelling and the
// insert's upper case share the same binding calls.
constexpr const char* kSondagem =
    "update ApiIntegracao set usuario=:usuario  where codigoApiIntegracao=:codigoApiIntegracao ";
// changes() speaks of the connection's latest finished INSERT, UPDATE or DELETE, so no other write
// may come between the probe and this query.
constexpr const char* kAlterado = " SELECT changes() as alterado; ";
constexpr const char* kAtualizar =
    "update apiIntegracao set usuario=:usuario, senha=:senha, email=:email, "
    "datamodificacao=:datamodificacao, "
    "impressao=:impressao, tempo_consulta=:tempo_consulta, SITUACAO_PEDIDO=:SITUACAO_PEDIDO, "
    "ACEITA_PEDIDO=:ACEITA_PEDIDO, "
    "IMPRESSORA=:IMPRESSORA, MODELO=:MODELO, VIA=:VIA, MENSAGEMRODAPE=:MENSAGEMRODAPE, "
    "PULALINHARODAPE=:PULALINHARODAPE "
    "where codigoApiIntegracao=:codigoApiIntegracao ";
constexpr const char* kInserir =
    "insert INTO APIINTEGRACAO (CODIGOAPIINTEGRACAO, USUARIO, SENHA, EMAIL, DATAMODIFICACAO, "
    "IMPRESSAO, TEMPO_CONSULTA, "
    "SITUACAO_PEDIDO, ACEITA_PEDIDO, IMPRESSORA, MODELO, VIA, MENSAGEMRODAPE, PULALINHARODAPE "
    ") "
    " VALUES (:CODIGOAPIINTEGRACAO, :USUARIO, :SENHA, :EMAIL, :DATAMODIFICACAO, :IMPRESSAO, "
    ":TEMPO_CONSULTA, "
    ":SITUACAO_PEDIDO, :ACEITA_PEDIDO, :IMPRESSORA, :MODELO, :VIA, :MENSAGEMRODAPE, "
    ":PULALINHARODAPE "
    ") ";

constexpr const char* kLoginGravado =
    "select USUARIO, SENHA, EMAIL from APIINTEGRACAO where "
    "CODIGOAPIINTEGRACAO=:CODIGOAPIINTEGRACAO";
// A code belongs to the login that obtained it: with another login the next request must log in.
constexpr const char* kDescartarCodigos = "delete from APIINTEGRACAOUSUARIO";

bool EmBranco(const std::string& texto) {
  return platform::AparaBrancos(texto).empty();
}

// The comparison is exact, case included: "epson" is not in the list.
bool ModeloDaLista(std::string_view modelo) {
  return std::find(kModelosDoRecibo.begin(), kModelosDoRecibo.end(), modelo) !=
         kModelosDoRecibo.end();
}

}  // namespace

// Stops at the first blank field in the order user, password, e-mail, so one problem is reported
// at a time.
std::optional<ProblemaDeConfiguracao> Configuracao::ValidarLogin() const {
  if (EmBranco(Usuario)) {
    return ProblemaDeConfiguracao{CampoDaConfiguracao::Usuario,
                                  "Campo Obrigatório : Informe o Usuário do KelmoraPDV."};
  }
  if (EmBranco(Senha)) {
    return ProblemaDeConfiguracao{CampoDaConfiguracao::Senha,
                                  "Campo Obrigatório : Informe o Senha do KelmoraPDV."};
  }
  if (EmBranco(Email)) {
    return ProblemaDeConfiguracao{
        CampoDaConfiguracao::Email,
        "Campo Obrigatório : Informe um E-mail padrão cadastrado no KelmoraPDV."};
  }
  return std::nullopt;
}

// Both interval limits are accepted: 30 and 150 pass, 29 and 151 do not. An empty model means none
// was chosen and passes, and zero copies or footer lines pass too.
std::optional<ProblemaDeConfiguracao> Configuracao::ValidarValores() const {
  const auto problema = [](CampoDaConfiguracao campo, const char* nome) {
    return ProblemaDeConfiguracao{campo, std::string(nome) + " " + RegraDoCampo(campo)};
  };
  if (TempoConsulta < kTempoConsultaMinimo || TempoConsulta > kTempoConsultaMaximo) {
    return problema(CampoDaConfiguracao::TempoConsulta, "O tempo de consulta");
  }
  if (!Modelo.empty() && !ModeloDaLista(Modelo)) {
    return problema(CampoDaConfiguracao::Modelo, "O modelo da impressora do comprovante");
  }
  if (Via < 0) return problema(CampoDaConfiguracao::Via, "A quantidade de vias");
  if (PulaLinhaRodape < 0) {
    return problema(CampoDaConfiguracao::PulaLinhaRodape, "O espaço entre as vias");
  }
  return std::nullopt;
}

std::string RegraDoCampo(CampoDaConfiguracao campo) {
  switch (campo) {
    case CampoDaConfiguracao::TempoConsulta:
      return "aceita de " + std::to_string(kTempoConsultaMinimo) + " a " +
             std::to_string(kTempoConsultaMaximo) + " segundos.";
    case CampoDaConfiguracao::Modelo: {
      std::string lista;
      for (std::size_t i = 0; i < kModelosDoRecibo.size(); ++i) {
        // The last name is joined with " ou ", the middle ones with a comma: "Bematech, Epson,
        // Elgin ou Sweda".
        if (i > 0) lista += i + 1 == kModelosDoRecibo.size() ? " ou " : ", ";
        lista += kModelosDoRecibo[i];
      }
      return "aceita " + lista + ".";
    }
    case CampoDaConfiguracao::Via:
    case CampoDaConfiguracao::PulaLinhaRodape:
      return "aceita um número inteiro a partir de 0.";
    case CampoDaConfiguracao::Usuario:
    case CampoDaConfiguracao::Senha:
    case CampoDaConfiguracao::Email:
      break;
  }
  return "é obrigatório.";
}

std::optional<bool> AgrupamentoPorGrupo(std::string_view impressao) {
  if (impressao == "G") return true;
  if (impressao == "I") return false;
  return std::nullopt;
}

std::optional<bool> SomenteAceitosDaSituacao(std::string_view situacao) {
  if (situacao == "ACEITO") return true;
  if (situacao == "AGUARDANDO") return false;
  return std::nullopt;
}

// The four references are kept, not copied, so those objects must outlive this one.
ConfiguracaoNoBanco::ConfiguracaoNoBanco(BancoLocal& banco,
                                         const platform::DataProtection& protecao,
                                         platform::ActivityLog& log, const platform::Clock& relogio)
    : banco_(banco), protecao_(protecao), log_(log), relogio_(relogio) {}

std::optional<RecordSet> ConfiguracaoNoBanco::LerLinha() {
  ComandoSql consulta = banco_.Preparar("select * from APIINTEGRACAO");
  RecordSet linhas = consulta.Abrir();
  if (linhas.Vazio()) return std::nullopt;
  linhas.Primeiro();
  return linhas;
}

// The interval, copies and footer lines are taken as stored, with no range check. AceitarPedido is
// read from its own column rather than derived from the acceptance choice, so a row with
// "AGUARDANDO" and 0 loads with AceitarAutomaticamente() false. HostMapas is not read from the row
// and keeps its value.
void ConfiguracaoNoBanco::Carregar(const RecordSet& linha, Configuracao& c) const {
  c.Usuario = linha.Texto("USUARIO");
  // Rows saved by earlier releases hold the password as typed.
  c.Senha = TextoDesprotegido(protecao_, linha.Texto("SENHA"));
  c.Email = linha.Texto("EMAIL");
  c.AgruparPorGrupo = linha.Texto("IMPRESSAO") == "G";
  c.TempoConsulta = linha.Inteiro("TEMPO_CONSULTA");
  c.SomenteAceitos = linha.Texto("SITUACAO_PEDIDO") != "AGUARDANDO";
  c.AceitarPedido = linha.Inteiro("ACEITA_PEDIDO") == 1;
  c.Impressora = linha.Texto("IMPRESSORA");
  const std::string modelo = linha.Texto("MODELO");
  if (ModeloDaLista(modelo)) c.Modelo = modelo;
  c.Via = linha.Inteiro("VIA");
  c.MensagemRodape = linha.Texto("MENSAGEMRODAPE");
  c.PulaLinhaRodape = linha.Inteiro("PULALINHARODAPE");
}

// The comparison is between plain passwords: the stored one is unprotected first, so its stored
// form plays no part.
bool ConfiguracaoNoBanco::LoginMudou(const Configuracao& c) {
  ComandoSql consulta = banco_.Preparar(kLoginGravado);
  consulta.Vincular("CODIGOAPIINTEGRACAO", FieldValue(std::int64_t{1}));
  const RecordSet linha = consulta.Abrir();
  if (linha.Vazio()) return true;
  return linha.Texto("USUARIO") != c.Usuario ||
         TextoDesprotegido(protecao_, linha.Texto("SENHA")) != c.Senha ||
         linha.Texto("EMAIL") != c.Email;
}

bool ConfiguracaoNoBanco::InserirAlterar(const Configuracao& c) {
  try {
    banco_.IniciarTransacao();
    log_.RegistrarLog(kFormularioPrincipal, kPasso, "Inicio");
    // Must come before the probe: the probe already overwrites USUARIO, and a changed user would
    // then look the same as the stored one.
    const bool outroLogin = LoginMudou(c);
    ComandoSql sondagem = banco_.Preparar(kSondagem);
    sondagem.Vincular("CODIGOAPIINTEGRACAO", FieldValue(std::int64_t{1}));
    sondagem.Vincular("USUARIO", FieldValue(c.Usuario));
    sondagem.Executar();
    const std::int64_t alterado = ComoInteiro(banco_.Preparar(kAlterado).PrimeiroValor());

    // Both statements have the same fourteen parameters, so one set of bindings serves either. A
    // parameter added to just one of them would make Vincular throw or stay unbound in that
    // statement, and the save would roll back.
    ComandoSql comando = banco_.Preparar(alterado != 0 ? kAtualizar : kInserir);
    comando.Vincular("CODIGOAPIINTEGRACAO", FieldValue(std::int64_t{1}));
    comando.Vincular("USUARIO", FieldValue(c.Usuario));
    comando.Vincular("SENHA", FieldValue(protecao_.Proteger(c.Senha)));
    comando.Vincular("EMAIL", FieldValue(c.Email));
    comando.Vincular("DATAMODIFICACAO", FieldValue(relogio_.Agora()));
    comando.Vincular("IMPRESSAO", FieldValue(std::string(c.AgruparPorGrupo ? "G" : "I")));
    comando.Vincular("TEMPO_CONSULTA", FieldValue(std::int64_t{c.TempoConsulta}));
    comando.Vincular("SITUACAO_PEDIDO",
                     FieldValue(std::string(c.SomenteAceitos ? "ACEITO" : "AGUARDANDO")));
    comando.Vincular("ACEITA_PEDIDO", FieldValue(std::int64_t{c.AceitarPedido ? 1 : 0}));
    comando.Vincular("IMPRESSORA", FieldValue(c.Impressora));
    comando.Vincular("MODELO", FieldValue(c.Modelo));
    comando.Vincular("VIA", FieldValue(std::int64_t{c.Via}));
    comando.Vincular("MENSAGEMRODAPE", FieldValue(c.MensagemRodape));
    comando.Vincular("PULALINHARODAPE", FieldValue(std::int64_t{c.PulaLinhaRodape}));
    comando.Executar();
    // The codes go in the same transaction as the new login, so a failure leaves both the old
    // login and its codes.
    if (outroLogin) banco_.Preparar(kDescartarCodigos).Executar();
    banco_.Confirmar();
    log_.RegistrarLog(kFormularioPrincipal, kPasso, "Fim");
    return true;
  } catch (const std::exception& e) {
    // A std::exception from the steps above lands here, a failed BEGIN or password protection
    // included; the caller learns of it from the return value and the log.
    banco_.Desfazer();
    log_.RegistrarLog(kFormularioPrincipal, kPasso, std::string("Except : ") + e.what());
    return false;
  }
}

}  // namespace kelmora::store
