#include "app/engine/partida_e_consulta.h"

#include <filesystem>
#include <system_error>

#include "api/alertas.h"
#include "api/buscar_dados_comanda.h"
#include "api/buscar_dados_pedidos.h"
#include "app/engine/mostrar_vista.h"
#include "app/engine/recuperar_banco.h"
#include "app/release.h"
#include "dispatch/alertas_de_impressao.h"
#include "dispatch/ciclo_de_impressao.h"
#include "dispatch/imprimir_recibo_pedido.h"
#include "store/conferencia_apos_restauracao.h"
#include "store/gravacao_banco_local.h"
#include "store/substituir_banco_danificado.h"

namespace kelmora::app {

void PartidaEConsulta::AbrirSistema() {
  estado_.primeiraConfiguracao = true;
  estado_.formAberto = false;
  estado_.Console().AtualizarStatus("");
  estado_.RegistrarLog("FormCreate", std::string("Abrindo o Sistema - Release ") + kRelease);
  estado_.sets.RMDEmpresa.Esvaziar();
  estado_.PrepararContextos();

  // The runtime-library check and the logon task come here (Windows installations).

  if (!store::ExisteBanco(estado_.Dependencias().raiz)) return;
  estado_.RegistrarLog("VerificaSeTudoConfigurado", "Se Configurado ja inicia busca de comanda");
  estado_.formAberto = true;
  try {
    // The start is where damage left by a power cut shows: every page is checked once.
    if (!estado_.ConectarBanco(store::Verificacao::Integridade)) return;
    if (const auto linha = estado_.configuracaoNoBanco.LerLinha()) {
      CarregamentoInicial(*linha);
    } else {
      estado_.formAberto = false;
    }
  } catch (const std::exception& e) {
    estado_.RegistrarLog("VerificaSeTudoConfigurado", std::string("Except : ") + e.what());
    estado_.Console().MostrarMensagem("Erro", e.what());
  }
}

void PartidaEConsulta::VerificarDadosIniciais() {
  if (estado_.formAberto) return;
  estado_.RegistrarLog("FormActivate", "Verificando Dados Iniciais");
  estado_.formAberto = true;
  try {
    estado_.ConectarBanco(store::Verificacao::Integridade);
    std::error_code erro;
    std::filesystem::create_directories(estado_.Dependencias().raiz.Temp(), erro);
    if (estado_.banco.Conectado()) {
      if (const auto linha = estado_.configuracaoNoBanco.LerLinha()) {
        CarregamentoInicial(*linha);
      } else {
        // First configuration: the settings view, with the test login pre-filled in a test
        // installation; polling waits for the first save.
        const bool homologacao = estado_.Dependencias().raiz.Homologacao();
        const Implantacao& implantacao = estado_.DadosDeImplantacao();
        store::Configuracao& c = estado_.configuracao;
        c.Usuario = homologacao ? implantacao.usuarioTeste : "";
        c.Senha = homologacao ? implantacao.senhaTeste : "";
        c.Email = homologacao ? implantacao.emailTeste : "";
        estado_.timerMinimiza = false;
        MostrarVista(estado_, Vista::Configuracao);
      }
    }
  } catch (const std::exception& e) {
    estado_.RegistrarLog("FormActivate", std::string("Except : ") + e.what());
    estado_.Console().MostrarMensagem("Erro", e.what());
  }
  estado_.RegistrarLog("FormActivate", "Verificando Dados Iniciais - Fim");
}

bool PartidaEConsulta::AbrirSemConsultar(store::Verificacao verificacao) {
  estado_.PrepararContextos();
  estado_.ConectarBanco(verificacao);
  std::error_code erro;
  std::filesystem::create_directories(estado_.Dependencias().raiz.Temp(), erro);
  const auto linha = estado_.configuracaoNoBanco.LerLinha();
  if (linha) estado_.configuracaoNoBanco.Carregar(*linha, estado_.configuracao);
  estado_.configuracaoCarregada = linha.has_value();
  return linha.has_value();
}

void PartidaEConsulta::CarregamentoInicial(const store::RecordSet& linha) {
  estado_.BuscarDadosEmpresa();
  estado_.configuracaoNoBanco.Carregar(linha, estado_.configuracao);
  estado_.DefinirIntervalo(estado_.configuracao.TempoConsulta);
  estado_.GravarRodapeNaEmpresa();
  estado_.configuracaoCarregada = true;
  estado_.copiaPedida = true;
  MostrarVista(estado_, Vista::ComandasPendentes);
  estado_.consulta.Ligar();
}

namespace {

// A polling cycle from its start to its end, also when a step raises: the print alerts it
// gathered are raised when it ends, and so is the database alert when the store refused the
// cycle's writes.
class CicloAberto {
 public:
  explicit CicloAberto(EstadoDoControlador& estado) : estado_(estado) {
    dispatch::IniciarCicloDeImpressao(estado_.Impressao());
    estado_.gravacaoRecusada.reset();
  }
  ~CicloAberto() {
    try {
      const auto mesclagem = estado_.gravacaoRecusada;
      if (mesclagem) {
        api::AlertarBancoDeDados(estado_.Console(),
                                 "O banco de dados local não aceita gravações: " + *mesclagem +
                                     "\r\nComandas e pedidos novos não são gravados nem "
                                     "impressos enquanto ele não aceitar.");
      }
      if (estado_.memoria.impressaoSuspensa && !mesclagem) {
        estado_.gravacaoRecusada = "a marcação dos itens impressos foi recusada";
      }
      dispatch::EncerrarCicloDeImpressao(estado_.Impressao());
    } catch (const std::exception& e) {
      estado_.RegistrarLog("TimerRefreshTimer", std::string("Except : ") + e.what());
    }
  }
  CicloAberto(const CicloAberto&) = delete;
  CicloAberto& operator=(const CicloAberto&) = delete;

 private:
  EstadoDoControlador& estado_;
};

}  // namespace

void PartidaEConsulta::ExecutarCiclo() {
  estado_.consulta.Desligar();
  const CicloAberto ciclo(estado_);
  // Damage done to the file since the last cycle shows here, before anything is printed.
  ConferirBanco(estado_);
  if (!estado_.parada) ConferirAposRestauracao();
  estado_.ApagarLogsAntigos();
  if (!estado_.empresaBuscada) {
    estado_.BuscarDadosEmpresa();
    estado_.GravarRodapeNaEmpresa();
  }
  // A failed half switches polling back on itself; the order half runs all the same. A half
  // whose statements found the store damaged leaves it recovered for the next one; what that
  // half downloaded comes again at the next cycle, as the service still lists it. A stop ends
  // the cycle after the tickets being printed.
  if (!estado_.parada) {
    if (!api::BuscarDadosComanda(estado_.Servico(), estado_.sets, *this)) {
      estado_.consulta.Ligar();
    }
    RecuperarSeDanificado(estado_);
  }
  if (!estado_.parada) {
    if (!api::BuscarDadosPedidos(estado_.Servico(), estado_.sets, *this,
                                 estado_.configuracao.SomenteAceitos)) {
      estado_.consulta.Ligar();
    }
    RecuperarSeDanificado(estado_);
  }
  estado_.consulta.Ligar();
}

void PartidaEConsulta::AtualizarAgora() {
  estado_.consulta.Desligar();
  const CicloAberto ciclo(estado_);
  ConferirBanco(estado_);
  ConferirAposRestauracao();
  api::BuscarDadosComanda(estado_.Servico(), estado_.sets, *this);
  RecuperarSeDanificado(estado_);
  if (!estado_.parada) {
    api::BuscarDadosPedidos(estado_.Servico(), estado_.sets, *this,
                            estado_.configuracao.SomenteAceitos);
    RecuperarSeDanificado(estado_);
  }
  estado_.consulta.Ligar();
}

void PartidaEConsulta::ErroInesperado(std::string_view passo, std::string_view mensagem) {
  estado_.RegistrarLog(passo, "Except : " + std::string(mensagem));
  estado_.Console().MostrarMensagem("Erro", mensagem);
  if (estado_.banco.Conectado() && estado_.Configurado()) estado_.consulta.Ligar();
}

namespace {

store::GravacaoBancoLocal Gravacao(EstadoDoControlador& estado) {
  const auto& dep = estado.Dependencias();
  return store::GravacaoBancoLocal(estado.banco, estado.Servico().console, dep.log, dep.relogio,
                                   dep.formatos);
}

// The conference's downloads: the lists are read into record sets of their own, nothing is
// merged or printed, and each list that arrived says whether it was read whole.
class ListasDaConferencia final : public api::EtapasDoCiclo {
 public:
  void ListaLida(bool inteira) override {
    ++lidas;
    if (!inteira) ++incompletas;
  }
  void GravarBancoLocal() override {}
  void BuscarDadosImpressao() override {}
  void RegistraImpressoProdutoSemGrupo() override {}
  void ReconfirmarComandaProduto() override {}
  void GravarPedidosBancoLocal() override {}
  void BuscarDadosPedidosImpressao() override {}
  void RegistraImpressoPedidoProdutoSemGrupo() override {}
  void ReconfirmarPedidoProduto() override {}
  // Whether `esperadas` lists arrived, all read whole.
  bool Inteiras(int esperadas) const { return lidas == esperadas && incompletas == 0; }

  int lidas = 0;
  int incompletas = 0;
};

constexpr const char* kPassoConferencia = "ConferirAposRestauracao";

}  // namespace

bool PartidaEConsulta::ConferenciaPendente(std::string_view lista) const {
  return store::ConferenciaPendente(estado_.Dependencias().raiz, lista);
}

void PartidaEConsulta::ConferirAposRestauracao() {
  const platform::DataRoot& raiz = estado_.Dependencias().raiz;
  const bool comandas = ConferenciaPendente(store::kConferirComandas);
  const bool pedidos = ConferenciaPendente(store::kConferirPedidos);
  if (!comandas && !pedidos) return;
  const auto registrar = [this](const std::string& texto) {
    estado_.RegistrarLog(kPassoConferencia, texto);
    estado_.Servico().LinhaDeTela(std::string(kPassoConferencia) + " : " + texto);
  };
  try {
    const dispatch::ContextoDeImpressao& ctx = estado_.Impressao();
    if (comandas) {
      store::RecordSets baixadas(estado_.Dependencias().formatos);
      ListasDaConferencia listas;
      if (api::BuscarDadosComanda(estado_.Servico(), baixadas, listas) && listas.Inteiras(1)) {
        const int marcados = dispatch::CicloDeImpressao(ctx, dispatch::kTicketComanda)
                                 .MarcarNaoListados(baixadas.RMDComandaProduto);
        if (marcados >= 0) {
          store::ConferenciaFeita(raiz, store::kConferirComandas);
          registrar("comandas conferidas com o KelmoraPDV depois da restauração: " +
                    std::to_string(marcados) + " item(ns) marcado(s) sem imprimir");
        }
      } else {
        registrar("a lista de comandas não chegou inteira; as comandas esperam o próximo ciclo");
      }
    }
    if (pedidos) {
      store::RecordSets baixados(estado_.Dependencias().formatos);
      ListasDaConferencia listas;
      const bool somenteAceitos = estado_.configuracao.SomenteAceitos;
      if (api::BuscarDadosPedidos(estado_.Servico(), baixados, listas, somenteAceitos) &&
          listas.Inteiras(somenteAceitos ? 1 : 2)) {
        const int itens = dispatch::CicloDeImpressao(ctx, dispatch::kTicketPedido)
                              .MarcarNaoListados(baixados.RMDPedidosProdutos);
        const int recibos =
            itens < 0 ? -1 : dispatch::MarcarRecibosNaoListados(ctx, baixados.RMDPedidos);
        if (recibos >= 0) {
          store::ConferenciaFeita(raiz, store::kConferirPedidos);
          registrar("pedidos conferidos com o KelmoraPDV depois da restauração: " +
                    std::to_string(itens) + " item(ns) e " + std::to_string(recibos) +
                    " recibo(s) marcado(s) sem imprimir");
        }
      } else {
        registrar("as listas de pedidos não chegaram inteiras; os pedidos esperam o próximo ciclo");
      }
    }
  } catch (const std::exception& e) {
    estado_.RegistrarLog(kPassoConferencia, std::string("Except : ") + e.what());
  }
}

// A merge the store refused: a damaged file is recovered after the step (RecuperarSeDanificado);
// any other refusal (read-only, the disk full) is the cycle's database alert.
void PartidaEConsulta::GravarBancoLocal() {
  if (auto erro = Gravacao(estado_).GravarBancoLocal(estado_.sets)) {
    if (!estado_.banco.Dano()) estado_.gravacaoRecusada = std::move(erro);
  }
}

// After a stop, the steps that print or report wait for the next start; what was downloaded is
// still stored (the merge is quick, and the next start downloads it again anyway). After a
// restore, a kind prints once its conference is done.
void PartidaEConsulta::BuscarDadosImpressao() {
  if (estado_.parada || ConferenciaPendente(store::kConferirComandas)) return;
  dispatch::BuscarDadosImpressao(estado_.Impressao());
}

void PartidaEConsulta::RegistraImpressoProdutoSemGrupo() {
  if (!estado_.parada) dispatch::RegistraImpressoProdutoSemGrupo(estado_.Impressao());
}

void PartidaEConsulta::GravarPedidosBancoLocal() {
  if (auto erro = Gravacao(estado_).GravarPedidosBancoLocal(estado_.sets)) {
    if (!estado_.banco.Dano()) estado_.gravacaoRecusada = std::move(erro);
  }
}

void PartidaEConsulta::BuscarDadosPedidosImpressao() {
  if (estado_.parada || ConferenciaPendente(store::kConferirPedidos)) return;
  dispatch::BuscarDadosPedidosImpressao(estado_.Impressao());
}

void PartidaEConsulta::RegistraImpressoPedidoProdutoSemGrupo() {
  if (!estado_.parada) dispatch::RegistraImpressoPedidoProdutoSemGrupo(estado_.Impressao());
}

void PartidaEConsulta::ReconfirmarComandaProduto() {
  if (estado_.parada) return;
  dispatch::CicloDeImpressao(estado_.Impressao(), dispatch::kTicketComanda).ReconfirmarImpressos();
}

void PartidaEConsulta::ReconfirmarPedidoProduto() {
  if (estado_.parada) return;
  dispatch::CicloDeImpressao(estado_.Impressao(), dispatch::kTicketPedido).ReconfirmarImpressos();
}

}  // namespace kelmora::app
