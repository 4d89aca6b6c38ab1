/*
 * Starts the virtual printer tool as a child process and learns from its first output lines which
 * ports it was given. From then on a test steers it with one-line commands over a local TCP
 * connection, and reads what it received from the files it leaves in the folder.
 */
#include "harness/virtual_printer_process.h"

#include <asio.hpp>
#include <stdexcept>

#include "support/temp_dir.h"

namespace kelmora::testing {

namespace {

// "porta=9100" gives "9100"; a line that never came gives an empty string.
std::string FieldValue(const std::optional<std::string>& linha) {
  if (!linha) return {};
  return linha->substr(linha->find('=') + 1);
}

// The file names carry at least four digits: 7 becomes "0007", 12345 stays as it is.
std::string Numero(int n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

}  // namespace

ImpressoraVirtual::ImpressoraVirtual(const std::filesystem::path& pasta,
                                     const std::vector<std::string>& opcoes)
    : pasta_(pasta) {
  std::vector<std::string> argumentos = {KELMORA_VIRTUAL_PRINTER, "--porta", "0", "--pasta",
                                         pasta.string()};
  argumentos.insert(argumentos.end(), opcoes.begin(), opcoes.end());
  processo_ = std::make_unique<ProcessoFilho>(argumentos);
  // "pronto" gets the long wait, for the start itself. The fields after it get short ones, down to
  // 1 ms for the serial line, so they count on being printed by then.
  if (!processo_->AguardarLinha("pronto", std::chrono::seconds(20))) {
    throw std::runtime_error("the virtual printer did not start");
  }
  const std::string porta = FieldValue(processo_->AguardarLinha("porta=", std::chrono::seconds(1)));
  // A printer without TCP has port 0. The control port has no such way out: without it std::stoi
  // throws.
  porta_ = porta.empty() ? 0 : std::stoi(porta);
  controle_ = std::stoi(FieldValue(processo_->AguardarLinha("controle=", std::chrono::seconds(1))));
  serial_ = FieldValue(processo_->AguardarLinha("serial=", std::chrono::milliseconds(1)));
}

// Each command has a connection of its own, and one that fails gives an empty reply. The 30
// seconds must stay above the 15 that Aguardar lets the printer wait.
std::string ImpressoraVirtual::Comando(const std::string& linha) {
  asio::ip::tcp::iostream canal;
  canal.expires_after(std::chrono::seconds(30));
  canal.connect("127.0.0.1", std::to_string(controle_));
  canal << linha << "\n" << std::flush;
  std::string resposta;
  std::getline(canal, resposta);
  return resposta;
}

std::string ImpressoraVirtual::Aguardar(const std::string& contador, long quantos) {
  return Comando("aguardar " + contador + " " + std::to_string(quantos) + " 15000");
}

std::string ImpressoraVirtual::Conexao(int n) const {
  return LerTudo(pasta_ / ("conexao-" + Numero(n) + ".bin"));
}

std::string ImpressoraVirtual::BytesSerial() const {
  return LerTudo(pasta_ / "serial.bin");
}

std::string ImpressoraVirtual::Trabalho(int n) const {
  return LerTudo(pasta_ / ("trabalho-" + Numero(n) + ".txt"));
}

}  // namespace kelmora::testing
