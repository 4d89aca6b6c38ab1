#pragma once

#include <stdexcept>
#include <string>

// The one error the printer driver raises: its message is what the operator reads in the print
// job's result, so it always says what failed and on which port.
namespace kelmora::printing {

class ErroImpressora : public std::runtime_error {
 public:
  enum class Tipo {
    Outro,
    // The printer could not be reached: it refused the connection, did not answer it, or reset
    // it. Another try in the next seconds would most likely fail the same way.
    SemConexao,
  };

  explicit ErroImpressora(const std::string& mensagem, Tipo tipo = Tipo::Outro)
      : std::runtime_error(mensagem), tipo_(tipo) {}

  Tipo TipoDoErro() const { return tipo_; }
  bool SemConexao() const { return tipo_ == Tipo::SemConexao; }

 private:
  Tipo tipo_;
};

}  // namespace kelmora::printing
