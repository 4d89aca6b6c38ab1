/*
 * Switches between the engine's views from one table that says, for each view, what to log, what
 * status to show, how polling changes and which history to load. MostrarVista carries out a row of
 * it in a fixed order: log, polling and status, settings or history, and last the window's
 * observer. The polling switch and proximaConsulta in the shared state change together here, so
 * that the announced time matches the countdown.
 */
#include "app/engine/mostrar_vista.h"

#include "app/engine/protegido.h"
#include "dispatch/historico_de_impressao.h"

namespace kelmora::app {

namespace {

// Manter leaves the switch as it was, on or off.
enum class EfeitoNaConsulta { Manter, Ligar, Desligar };

struct DescricaoDaVista {
  Vista vista;
  const char* passo;   // the activity log's step
  const char* rotulo;  // the button's label in the click message
  const char* status;  // the status line; null leaves it
  EfeitoNaConsulta consulta;
  const dispatch::TipoDeTicket* historico;  // the printed history it loads, if any
};

constexpr const char* kEmPausa = "Em Pausa para reimpressão manual.";
constexpr const char* kConfiguracaoAberta =
    "Consulta em pausa enquanto a Configuração está aberta.";

// Rows are found by their `vista`, so their order does not matter. A view without a row would make
// MostrarVista do nothing, not even log.
const DescricaoDaVista kVistas[] = {
    {Vista::Configuracao, "imgConfiguracaoClick", "Configuracao", kConfiguracaoAberta,
     EfeitoNaConsulta::Desligar, nullptr},
    {Vista::ComandasPendentes, "imgComandaClick", "Comandas Pendentes", nullptr,
     EfeitoNaConsulta::Ligar, nullptr},
    {Vista::ComandasImpressas, "imgImprimirClick", "Comandas Impressos", kEmPausa,
     EfeitoNaConsulta::Desligar, &dispatch::kTicketComanda},
    {Vista::PedidosPendentes, "imgImprimirClick", "Pedidos Pendentes", nullptr,
     EfeitoNaConsulta::Manter, nullptr},
    {Vista::PedidosImpressos, "imgImprimirClick", "Pedidos Impressos", kEmPausa,
     EfeitoNaConsulta::Desligar, &dispatch::kTicketPedido},
    {Vista::Log, "imgLogClick", "Log", nullptr, EfeitoNaConsulta::Ligar, nullptr},
};

}  // namespace

// A view with Manter matches neither test and falls out of the loop: Log gives true,
// ComandasImpressas false and PedidosPendentes no value.
std::optional<bool> ConsultaLigadaPelaVista(Vista vista) {
  for (const DescricaoDaVista& d : kVistas) {
    if (d.vista != vista) continue;
    if (d.consulta == EfeitoNaConsulta::Ligar) return true;
    if (d.consulta == EfeitoNaConsulta::Desligar) return false;
  }
  return std::nullopt;
}

void AnunciarProximaConsulta(EstadoDoControlador& estado, const platform::LocalDateTime& quando) {
  estado.Console().AtualizarStatus("Aguardando próxima consulta (" +
                                   estado.Dependencias().formatos.HoraLonga(quando) + ")");
}

void JanelaEscondida(EstadoDoControlador& estado) {
  // Nothing to resume before the first configuration: the settings view waits for it.
  if (estado.consulta.Ligado() || !estado.Configurado()) return;
  estado.RegistrarLog("ApplicationEvents1Minimize",
                      "Janela escondida com a consulta em pausa: volta para Comandas Pendentes");
  // Goes through the normal view change, because the row of this view switches polling on and the
  // window's observer has to hear of it.
  MostrarVista(estado, Vista::ComandasPendentes);
}

void MostrarVista(EstadoDoControlador& estado, Vista vista) {
  for (const DescricaoDaVista& d : kVistas) {
    if (d.vista != vista) continue;
    estado.RegistrarLog(d.passo, std::string("Clicou no botao \"") + d.rotulo + "\"");
    estado.vistaMostrada = vista;
    if (d.status != nullptr) estado.Console().AtualizarStatus(d.status);
    // A view that switches polling on starts a whole interval; one that leaves it on says
    // when the cycle already counted down comes.
    if (d.consulta == EfeitoNaConsulta::Ligar && !estado.consulta.Ligado()) {
      estado.consulta.Ligar();
      // Set only when the switch was off. With polling already on, Ligar would return at once and
      // the countdown would run on, while this time would move forward and be announced wrongly.
      // With an interval of 30 s, a switch at 10:00:00 announces 10:00:30.
      estado.proximaConsulta =
          platform::Somar(estado.Dependencias().relogio.Agora(), estado.consulta.Intervalo());
    }
    // Covers Manter too: Pedidos Pendentes opened while polling is paused announces nothing,
    // because the switch is off.
    if (d.consulta != EfeitoNaConsulta::Desligar && estado.consulta.Ligado() &&
        estado.proximaConsulta) {
      AnunciarProximaConsulta(estado, *estado.proximaConsulta);
    }
    // proximaConsulta keeps its old value here. It has a meaning only while the switch is on,
    // which is why the announcement above tests both.
    if (d.consulta == EfeitoNaConsulta::Desligar) estado.consulta.Desligar();
    if (vista == Vista::Configuracao) estado.Console().MostrarConfiguracoes();
    if (d.historico != nullptr) {
      const dispatch::TipoDeTicket& tipo = *d.historico;
      // The returned value is not used: the observer below is told of the view whether it is true
      // or false.
      Protegido(estado.Impressao(), tipo.passoHistorico, false, [&] {
        dispatch::HistoricoDeImpressao(estado.Impressao(), tipo).Buscar();
        return true;
      });
    }
    // Told last, so the history is already in the record sets and the polling state is final when
    // the window reacts.
    if (ObservadorDeVistas* janela = estado.Dependencias().vistas) janela->VistaMostrada(vista);
    return;
  }
}

}  // namespace kelmora::app
