#include <cups/cups.h>

#include "platform/spooler_com_prazo.h"

namespace kelmora::platform {

namespace {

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
