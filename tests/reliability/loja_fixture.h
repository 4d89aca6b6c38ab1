#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "api/capturar_valor_json.h"
#include "harness/child_process.h"
#include "harness/virtual_printer_process.h"
#include "store/banco_local.h"
#include "support/captured_activity_log.h"
#include "support/simulator_fixture.h"
#include "support/temp_dir.h"

namespace kelmora::testing {

// A shop that runs the program itself: its data folder, the kitchen (Epson), bar (Bematech)
// and receipt (Elgin) virtual printers, and the service simulator in this process; the
// program's configurar and --headless command lines against them.
class Loja {
 public:
  Loja()
      : dados(dir.Caminho() / "dados"),
        cozinha(dir.Caminho() / "cozinha", {"--protocolo", "epson"}),
        bar(dir.Caminho() / "bar", {"--protocolo", "bematech"}),
        recibos(dir.Caminho() / "recibos", {"--protocolo", "elgin"}),
        sim(true, CenarioBasico()),
        url_(sim->UrlBase()) {}

  std::vector<std::string> Comum() const {
    return {"--data-dir", dados.string(), "--api-url", url_, "--ca-file", sim.ArquivoCA()};
  }

  // The simulator's login, grouping by printer, only accepted orders, one receipt copy on the
  // Elgin printer; `extra` options come last and so win. Standard output and standard error.
  Execucao Configurar(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> argumentos = {
        "configurar",        "--usuario",     "loja",         "--email",
        "loja@kelmora.test", "--senha-stdin", "--impressao",  "I",
        "--situacao-pedido", "ACEITO",        "--impressora", recibos.PortaTcp(),
        "--modelo",          "Elgin",         "--via",        "1"};
    const std::vector<std::string> comum = Comum();
    argumentos.insert(argumentos.end(), comum.begin(), comum.end());
    argumentos.insert(argumentos.end(), extra.begin(), extra.end());
    std::string linha = std::string("echo s3gr3do | '") + KELMORA_PROGRAM + "'";
    for (const std::string& a : argumentos)
      linha += " '" + a + "'";
    // Its errors and warnings too: a run that fails says why in the output.
    return Executar({"/bin/sh", "-c", linha + " 2>&1"});
  }

  std::vector<std::string> Headless(const std::vector<std::string>& extra) const {
    std::vector<std::string> argumentos = {KELMORA_PROGRAM, "--headless"};
    const std::vector<std::string> comum = Comum();
    argumentos.insert(argumentos.end(), comum.begin(), comum.end());
    argumentos.insert(argumentos.end(), extra.begin(), extra.end());
    return argumentos;
  }

  // The deployment settings file of this installation.
  void Implantacao(const std::string& json) const {
    std::filesystem::create_directories(dados / "ControleImpressaoKelmoraPDV");
    std::ofstream(dados / "ControleImpressaoKelmoraPDV" / "Implantacao.json") << json;
  }

  // Every line the main activity log holds so far (ANSI text; search it for ASCII only).
  std::string LogDeAtividades() const {
    std::string texto;
    for (const auto& arquivo : ArquivosSob(dados / "Log" / "ControleImpressaoKelmoraPDV")) {
      texto += LerTudo(arquivo);
    }
    return texto;
  }

  // A list of codes of the simulator's summary ("itensComanda", "itensPedidoConfirmados"...).
  std::set<int> Codigos(const char* lista) {
    std::set<int> codigos;
    const api::JsonValue resumo = sim->Estado().Resumo();
    for (const auto& c : resumo.Membro(lista)->Itens())
      codigos.insert(std::stoi(c.TextoBruto()));
    return codigos;
  }

  // The printed mark of a row of COMANDAPRODUTO, PEDIDOPRODUTO or PEDIDO (-1: no such row),
  // read from the store the program left.
  int Marca(const std::string& tabela, const std::string& coluna, int codigo) const {
    CapturedActivityLog log;
    store::BancoLocal banco(platform::DataRoot::Resolver(dados), log);
    banco.ConectarBanco();
    store::ComandoSql q = banco.Preparar("select coalesce(IMPRESSO,0) as I from " + tabela +
                                         " where " + coluna + "=:C");
    q.Vincular("C", store::FieldValue(std::int64_t{codigo}));
    store::RecordSet r = q.Abrir();
    r.Primeiro();
    return r.Vazio() ? -1 : r.Inteiro("I");
  }

  // Waits until no connection to the printer is open any more: what a program that ended
  // sent has then been taken in.
  static void AguardarConexoesFechadas(ImpressoraVirtual& impressora) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (impressora.Comando("info").find(" abertas=0 ") == std::string::npos) {
      if (std::chrono::steady_clock::now() > limite) {
        throw std::runtime_error("a printer connection stayed open");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  TempDir dir;
  std::filesystem::path dados;
  ImpressoraVirtual cozinha;
  ImpressoraVirtual bar;
  ImpressoraVirtual recibos;
  SimuladorNoProcesso sim;

 private:
  std::string url_;
};

// The text of every job a printer has written, in order.
inline std::vector<std::string> Trabalhos(const ImpressoraVirtual& impressora) {
  std::vector<std::filesystem::path> arquivos;
  for (const auto& arquivo : ArquivosSob(impressora.Pasta())) {
    const std::string nome = arquivo.filename().string();
    if (nome.rfind("trabalho-", 0) == 0 && arquivo.extension() == ".txt") {
      arquivos.push_back(arquivo);
    }
  }
  std::sort(arquivos.begin(), arquivos.end());
  std::vector<std::string> textos;
  for (const auto& arquivo : arquivos)
    textos.push_back(LerTudo(arquivo));
  return textos;
}

}  // namespace kelmora::testing
