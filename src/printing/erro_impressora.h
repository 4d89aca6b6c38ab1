#pragma once

#include <stdexcept>

// The one error the printer driver raises: its message is what the operator reads in the print
// job's result, so it always says what failed and on which port.
namespace kelmora::printing {

class ErroImpressora : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kelmora::printing
