#include <cups/cups.h>

#include <iterator>

#include "platform/spooler_com_prazo.h"

namespace kelmora::platform {

namespace {

// Whether queue `fila` would keep a document instead of printing it. A stopped CUPS queue still
// takes jobs and holds them until someone starts it again, so the ticket would count as printed
// while it waits there; and a queue refusing jobs would fail it with a less telling message.
// Nothing when the scheduler cannot say: Create-Job then tells what is wrong.
std::optional<ErroSpooler> FilaIndisponivel(const std::string& fila) {
  char uri[HTTP_MAX_URI];
  if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                       "/printers/%s", fila.c_str()) < HTTP_URI_STATUS_OK) {
    return std::nullopt;
  }
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kAtributos[] = {"printer-state", "printer-is-accepting-jobs",
                                           "printer-state-message"};
  ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(std::size(kAtributos)), nullptr, kAtributos);
  ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
  if (resposta == nullptr) return std::nullopt;
  if (ippGetStatusCode(resposta) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    ippDelete(resposta);
    return std::nullopt;
  }
  ipp_attribute_t* estado = ippFindAttribute(resposta, "printer-state", IPP_TAG_ENUM);
  ipp_attribute_t* aceita =
      ippFindAttribute(resposta, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  ipp_attribute_t* mensagem = ippFindAttribute(resposta, "printer-state-message", IPP_TAG_TEXT);
  const bool parada = estado != nullptr && ippGetInteger(estado, 0) == IPP_PSTATE_STOPPED;
  const bool recusa = aceita != nullptr && !ippGetBoolean(aceita, 0);
  const char* texto = mensagem != nullptr ? ippGetString(mensagem, 0, nullptr) : nullptr;
  const std::string porque = texto != nullptr ? texto : "";
  ippDelete(resposta);
  if (!parada && !recusa) return std::nullopt;
  std::string detalhe = "a fila " + fila;
  if (parada) detalhe += " está parada";
  if (parada && recusa) detalhe += " e";
  if (recusa) detalhe += " não está aceitando trabalhos";
  if (!porque.empty()) detalhe += " (" + porque + ")";
  return ErroSpooler{ErroSpooler::Tipo::FilaIndisponivel, detalhe};
}

// Every call goes to the scheduler named by CUPS_SERVER or the client configuration, through
// the calling thread's default connection.
class CupsSpooler final : public Spooler {
 public:
  std::vector<std::string> Impressoras() const override {
    // CUPS-Get-Printers asks the scheduler alone; the destination enumeration of libcups would
    // also browse the network for a while, which a port lookup must not wait for.
    ipp_t* pedido = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    std::vector<std::string> nomes;
    ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
    if (resposta == nullptr) return nomes;
    for (ipp_attribute_t* a = ippFirstAttribute(resposta); a != nullptr;
         a = ippNextAttribute(resposta)) {
      const char* nome = ippGetName(a);
      if (nome != nullptr && std::string_view(nome) == "printer-name" &&
          ippGetValueTag(a) == IPP_TAG_NAME) {
        nomes.emplace_back(ippGetString(a, 0, nullptr));
      }
    }
    ippDelete(resposta);
    return nomes;
  }

  std::optional<std::string> ImpressoraPadrao() const override {
    const char* padrao = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    if (padrao == nullptr || *padrao == '\0') return std::nullopt;
    return std::string(padrao);
  }

  std::optional<ErroSpooler> ImprimirRaw(const std::string& impressora,
                                         const std::string& documento,
                                         std::string_view bytes) override {
    if (auto indisponivel = FilaIndisponivel(impressora)) return indisponivel;
    const int trabalho =
        cupsCreateJob(CUPS_HTTP_DEFAULT, impressora.c_str(), documento.c_str(), 0, nullptr);
    if (trabalho == 0) {
      const ipp_status_t status = cupsLastError();
      const ErroSpooler::Tipo tipo = status == IPP_STATUS_ERROR_NOT_FOUND
                                         ? ErroSpooler::Tipo::ImpressoraNaoEncontrada
                                         : ErroSpooler::Tipo::Falha;
      return ErroSpooler{tipo, cupsLastErrorString()};
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, impressora.c_str(), trabalho, documento.c_str(),
                          CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
      const std::string detalhe = cupsLastErrorString();
      cupsCancelJob2(CUPS_HTTP_DEFAULT, impressora.c_str(), trabalho, 0);
      return ErroSpooler{ErroSpooler::Tipo::Falha, detalhe};
    }
    if (!bytes.empty() && cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) !=
                              HTTP_STATUS_CONTINUE) {
      const std::string detalhe = cupsLastErrorString();
      cupsFinishDocument(CUPS_HTTP_DEFAULT, impressora.c_str());
      cupsCancelJob2(CUPS_HTTP_DEFAULT, impressora.c_str(), trabalho, 0);
      return ErroSpooler{ErroSpooler::Tipo::Falha, detalhe};
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, impressora.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
      return ErroSpooler{ErroSpooler::Tipo::Falha, cupsLastErrorString()};
    }
    return std::nullopt;
  }
};

}  // namespace

std::unique_ptr<Spooler> CriarSpoolerNativo() {
  return std::make_unique<CupsSpooler>();
}

}  // namespace kelmora::platform
