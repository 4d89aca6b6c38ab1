#pragma once

#include "platform/internet_state.h"

namespace kelmora::testing {

// The internet state a test sets: connected unless told otherwise.
class InternetFixa final : public platform::InternetState {
 public:
  bool TemConexaoInternet() const override { return conectado; }
  bool conectado = true;
};

}  // namespace kelmora::testing
