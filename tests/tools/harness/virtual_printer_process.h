#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"

namespace kelmora::testing {

// The virtual printer tool run as a process by a test, on an ephemeral port, writing into
// `pasta`. Raises std::runtime_error when it does not come up.
class ImpressoraVirtual {
 public:
  explicit ImpressoraVirtual(const std::filesystem::path& pasta,
                             const std::vector<std::string>& opcoes = {});

  int Porta() const { return porta_; }
  // "TCP:127.0.0.1:<port>"
  std::string PortaTcp() const { return "TCP:127.0.0.1:" + std::to_string(porta_); }
  const std::string& Serial() const { return serial_; }
  const std::filesystem::path& Pasta() const { return pasta_; }

  // One command on the control channel; its reply line.
  std::string Comando(const std::string& linha);
  // Waits until `quantas` connections have ended (or bytes arrived, jobs were written); the
  // reply starts with "ok" when they did.
  std::string Aguardar(const std::string& contador, long quantos);

  // The bytes the `n`th connection carried (1 = the first).
  std::string Conexao(int n) const;
  // Every byte of the serial line.
  std::string BytesSerial() const;
  // The preview text of the `n`th job.
  std::string Trabalho(int n) const;

  ProcessoFilho& Processo() { return *processo_; }

 private:
  std::filesystem::path pasta_;
  std::unique_ptr<ProcessoFilho> processo_;
  int porta_ = 0;
  int controle_ = 0;
  std::string serial_;
};

}  // namespace kelmora::testing
