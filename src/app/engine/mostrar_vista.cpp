#include "app/engine/mostrar_vista.h"

#include "app/engine/protegido.h"
#include "dispatch/historico_de_impressao.h"

namespace kelmora::app {

namespace {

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
constexpr const char* kBuscando = "Buscando Comandas...";

const DescricaoDaVista kVistas[] = {
    {Vista::Configuracao, "imgConfiguracaoClick", "Configuracao", nullptr,
     EfeitoNaConsulta::Desligar, nullptr},
    {Vista::ComandasPendentes, "imgComandaClick", "Comandas Pendentes", kBuscando,
     EfeitoNaConsulta::Ligar, nullptr},
    {Vista::ComandasImpressas, "imgImprimirClick", "Comandas Impressos", kEmPausa,
     EfeitoNaConsulta::Desligar, &dispatch::kTicketComanda},
    {Vista::PedidosPendentes, "imgImprimirClick", "Pedidos Pendentes", nullptr,
     EfeitoNaConsulta::Manter, nullptr},
    {Vista::PedidosImpressos, "imgImprimirClick", "Pedidos Impressos", kEmPausa,
     EfeitoNaConsulta::Desligar, &dispatch::kTicketPedido},
    {Vista::Log, "imgLogClick", "Log", kBuscando, EfeitoNaConsulta::Ligar, nullptr},
};

}  // namespace

void MostrarVista(EstadoDoControlador& estado, Vista vista) {
  for (const DescricaoDaVista& d : kVistas) {
    if (d.vista != vista) continue;
    estado.RegistrarLog(d.passo, std::string("Clicou no botao \"") + d.rotulo + "\"");
    if (d.status != nullptr) estado.Console().AtualizarStatus(d.status);
    if (d.consulta == EfeitoNaConsulta::Ligar) estado.consulta.Ligar();
    if (d.consulta == EfeitoNaConsulta::Desligar) estado.consulta.Desligar();
    if (vista == Vista::Configuracao) estado.Console().MostrarConfiguracoes();
    if (d.historico != nullptr) {
      const dispatch::TipoDeTicket& tipo = *d.historico;
      Protegido(estado.Impressao(), tipo.passoHistorico, false, [&] {
        dispatch::HistoricoDeImpressao(estado.Impressao(), tipo).Buscar();
        return true;
      });
    }
    if (ObservadorDeVistas* janela = estado.Dependencias().vistas) janela->VistaMostrada(vista);
    return;
  }
}

}  // namespace kelmora::app
