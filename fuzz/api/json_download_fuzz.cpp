// Any text as a service answer: the JSON reader, every value reader on every member, and the
// comanda and order mappings must neither crash nor let an exception other than the ones they
// report escape.
#include <cstddef>
#include <cstdint>
#include <string>

#include "api/buscar_dados_comanda.h"
#include "api/buscar_dados_pedidos.h"
#include "api/capturar_valor_json.h"
#include "store/record_sets.h"

namespace {

using namespace kelmora;

// Holds no credential and no last communication code, and drops what it is given to store, so no
// input leaves anything here for the next one to find.
class SemCredenciais final : public api::CredenciaisDoServico {
 public:
  std::optional<api::Credencial> obterCredencial() override { return std::nullopt; }
  std::optional<api::CodigoDeComunicacao> obterUltimo() override { return std::nullopt; }
  void incluir(const api::CodigoDeComunicacao&) override {}
  void alterar(const api::CodigoDeComunicacao&) override {}
};

class LogMudo final : public platform::ActivityLog {
 public:
  void RegistrarLog(std::string_view, std::string_view, std::string_view) noexcept override {}
};

class ConsoleMudo final : public platform::Console {
 public:
  void AtualizarStatus(std::string_view) override {}
  void AdicionarLinhaLog(std::string_view) override {}
  void MostrarAlerta(const kelmora::platform::Alerta&) override {}
  void MostrarMensagem(std::string_view, std::string_view) override {}
  void AtualizarEmpresa(std::string_view, std::string_view, std::string_view) override {}
  void MostrarConfiguracoes() override {}
};

class Conectado final : public platform::InternetState {
 public:
  bool TemConexaoInternet() const override { return true; }
};

// The names come from the object itself, so each reader meets values of types it does not expect:
// for {"a":"x"} the integer, real, boolean and date readers all get a text. Only the top-level
// members are walked, and the results are thrown away.
void LerTudo(const api::JsonValue& objeto) {
  for (const auto& [nome, valor] : objeto.Membros()) {
    (void)api::CapturarValorJson(objeto, nome);
    (void)api::CapturarValorJsonI(objeto, nome);
    (void)api::CapturarValorJsonI64(objeto, nome);
    (void)api::CapturarValorJsonR(objeto, nome);
    (void)api::CapturarValorJsonB(objeto, nome);
    (void)api::CapturarValorJsonD(objeto, nome);
    (void)api::CapturarValorJsonDT(objeto, nome);
    (void)api::MembroPresente(objeto, nome);
    // ErroJson is accepted from this reader alone. The calls above stand outside the try, so an
    // exception from one of them leaves the fuzz target and stops the run.
    try {
      (void)api::LerTextoEstrito(objeto, nome);
    } catch (const api::ErroJson&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  static const platform::CodePageConverter paginas;
  static SemCredenciais credenciais;
  static const platform::SystemClock relogio;
  static LogMudo log;
  static ConsoleMudo console;
  static const Conectado internet;
  // Takes the objects declared above it, so it must stay after them. Being static, all of them are
  // built on the first input and reused for the later ones.
  static const api::ContextoDoServico ctx{
      "http://127.0.0.1:1/api/", {}, paginas, credenciais, relogio, {}, log, console, internet};

  // Built from pointer and length, so zero bytes inside the input stay in the text instead of
  // ending it.
  const std::string texto(reinterpret_cast<const char*>(dados), tamanho);
  const auto valor = api::LerJson(texto);
  if (!valor) return 0;
  (void)api::EscreverJson(*valor);
  (void)api::EscreverJsonParaLog(*valor);
  // An array, number or text is valid JSON and has been through both writers by now; the mappings
  // below are given objects only.
  if (!valor->EObjeto()) return 0;
  LerTudo(*valor);

  // New sets for each input, so rows do not pile up over a run and a crash depends on its own
  // input.
  store::RecordSets sets;
  api::LeituraDaLista leitura(ctx, "comanda/listar/integracao");
  api::LerComanda(*valor, 1, sets.RMDComanda);
  api::BuscaDadosComandaProduto(leitura, *valor, 1, 1, sets.RMDComandaProduto,
                                sets.RMDComandaSubProdutos);
  // LerComanda appends its own row, but the order's row is appended here, before LerPedido fills
  // it.
  sets.RMDPedidos.Anexar();
  api::LerPedido(leitura, *valor, 1, sets.RMDPedidos);
  api::BuscaDadosPedidosProduto(leitura, *valor, 1, sets.RMDPedidosProdutos,
                                sets.RMDPedidosSubProdutos);
  leitura.AlertarCodigosRecusados();
  return 0;
}
