#include "app/cli/modelo_da_linha.h"

#include "dispatch/imprimir_recibo_pedido.h"
#include "printing/impressao_pedido.h"
#include "store/configuracao.h"

namespace kelmora::app {

namespace {

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  const auto minuscula = [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (minuscula(a[i]) != minuscula(b[i])) return false;
  }
  return true;
}

// The model name of a kitchen ticket that the receipt settings do not offer.
constexpr std::string_view kDaruma = "Daruma";

// `texto` as the settings store it, when it is one of their names in another letter case.
std::optional<std::string_view> NomeDasConfiguracoes(std::string_view texto) {
  for (const std::string_view nome : store::kModelosDoRecibo) {
    if (IguaisSemCaixa(texto, nome)) return nome;
  }
  return std::nullopt;
}

}  // namespace

std::optional<printing::TPosPrinterModelo> ModeloDaLinha(std::string_view texto) {
  if (const auto nome = NomeDasConfiguracoes(texto)) return dispatch::ModeloDoRecibo(*nome);
  if (IguaisSemCaixa(texto, kDaruma)) {
    return printing::ModeloDaEntrada(printing::EntradaDoPedido::Daruma);
  }
  printing::TPosPrinterModelo modelo{};
  if (printing::ModeloDoTexto(texto, modelo)) return modelo;
  return std::nullopt;
}

std::string ModeloParaAsConfiguracoes(std::string_view texto) {
  if (const auto nome = NomeDasConfiguracoes(texto)) return std::string(*nome);
  printing::TPosPrinterModelo modelo{};
  if (printing::ModeloDoTexto(texto, modelo)) {
    // The first name in the settings' order: Epson, not Sweda, for the Epson set.
    for (const std::string_view nome : store::kModelosDoRecibo) {
      if (dispatch::ModeloDoRecibo(nome) == modelo) return std::string(nome);
    }
  }
  return std::string(texto);
}

}  // namespace kelmora::app
