#include "app/engine/settings_model.h"

#include "platform/activity_log.h"

namespace kelmora::app {

namespace {

constexpr const char* kPasso = "InserirAlterar";

constexpr const char* kSondagem =
    "update ApiIntegracao set usuario=:usuario  where codigoApiIntegracao=:codigoApiIntegracao ";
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

bool EmBranco(const std::string& texto) {
  return platform::AparaBrancos(texto).empty();
}

}  // namespace

ModeloDeConfiguracao::ModeloDeConfiguracao(store::BancoLocal& banco,
                                           const platform::DataProtection& protecao,
                                           platform::ActivityLog& log,
                                           const platform::Clock& relogio)
    : banco_(banco), protecao_(protecao), log_(log), relogio_(relogio) {}

std::optional<store::RecordSet> ModeloDeConfiguracao::LerLinha() {
  store::ComandoSql consulta = banco_.Preparar("select * from APIINTEGRACAO");
  store::RecordSet linhas = consulta.Abrir();
  if (linhas.Vazio()) return std::nullopt;
  linhas.Primeiro();
  return linhas;
}

void ModeloDeConfiguracao::Carregar(const store::RecordSet& linha,
                                    dispatch::Configuracao& c) const {
  c.Usuario = linha.Texto("USUARIO");
  const std::string senha = linha.Texto("SENHA");
  // Rows saved by earlier releases hold the password as typed.
  c.Senha = protecao_.Desproteger(senha).value_or(senha);
  c.Email = linha.Texto("EMAIL");
  c.AgruparPorGrupo = linha.Texto("IMPRESSAO") == "G";
  c.TempoConsulta = linha.Inteiro("TEMPO_CONSULTA");
  c.SomenteAceitos = linha.Texto("SITUACAO_PEDIDO") != "AGUARDANDO";
  c.AceitarPedido = linha.Inteiro("ACEITA_PEDIDO") == 1;
  c.Impressora = linha.Texto("IMPRESSORA");
  const std::string modelo = linha.Texto("MODELO");
  if (modelo == "Bematech" || modelo == "Epson" || modelo == "Elgin" || modelo == "Sweda") {
    c.Modelo = modelo;
  }
  c.Via = linha.Inteiro("VIA");
  c.MensagemRodape = linha.Texto("MENSAGEMRODAPE");
  c.PulaLinhaRodape = linha.Inteiro("PULALINHARODAPE");
}

std::optional<std::string> ModeloDeConfiguracao::Validar(const dispatch::Configuracao& c) {
  if (EmBranco(c.Usuario)) return "Campo Obrigatório : Informe o Usuário do KelmoraPDV.";
  if (EmBranco(c.Senha)) return "Campo Obrigatório : Informe o Senha do KelmoraPDV.";
  if (EmBranco(c.Email)) {
    return "Campo Obrigatório : Informe um E-mail padrão cadastrado no KelmoraPDV.";
  }
  return std::nullopt;
}

bool ModeloDeConfiguracao::InserirAlterar(const dispatch::Configuracao& c) {
  using store::Valor;
  try {
    banco_.IniciarTransacao();
    log_.RegistrarLog(store::kFormularioPrincipal, kPasso, "Inicio");
    store::ComandoSql sondagem = banco_.Preparar(kSondagem);
    sondagem.Vincular("CODIGOAPIINTEGRACAO", Valor(std::int64_t{1}));
    sondagem.Vincular("USUARIO", Valor(c.Usuario));
    sondagem.Executar();
    const std::int64_t alterado = store::ComoInteiro(banco_.Preparar(kAlterado).PrimeiroValor());

    store::ComandoSql comando = banco_.Preparar(alterado != 0 ? kAtualizar : kInserir);
    comando.Vincular("CODIGOAPIINTEGRACAO", Valor(std::int64_t{1}));
    comando.Vincular("USUARIO", Valor(c.Usuario));
    comando.Vincular("SENHA", Valor(protecao_.Proteger(c.Senha)));
    comando.Vincular("EMAIL", Valor(c.Email));
    comando.Vincular("DATAMODIFICACAO", Valor(relogio_.Agora()));
    comando.Vincular("IMPRESSAO", Valor(std::string(c.AgruparPorGrupo ? "G" : "I")));
    comando.Vincular("TEMPO_CONSULTA", Valor(std::int64_t{c.TempoConsulta}));
    comando.Vincular("SITUACAO_PEDIDO",
                     Valor(std::string(c.SomenteAceitos ? "ACEITO" : "AGUARDANDO")));
    comando.Vincular("ACEITA_PEDIDO", Valor(std::int64_t{c.AceitarPedido ? 1 : 0}));
    comando.Vincular("IMPRESSORA", Valor(c.Impressora));
    comando.Vincular("MODELO", Valor(c.Modelo));
    comando.Vincular("VIA", Valor(std::int64_t{c.Via}));
    comando.Vincular("MENSAGEMRODAPE", Valor(c.MensagemRodape));
    comando.Vincular("PULALINHARODAPE", Valor(std::int64_t{c.PulaLinhaRodape}));
    comando.Executar();
    banco_.Confirmar();
    log_.RegistrarLog(store::kFormularioPrincipal, kPasso, "Fim");
    return true;
  } catch (const std::exception& e) {
    banco_.Desfazer();
    log_.RegistrarLog(store::kFormularioPrincipal, kPasso, std::string("Except : ") + e.what());
    return false;
  }
}

}  // namespace kelmora::app
