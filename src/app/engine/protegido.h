#pragma once

#include <exception>
#include <string>

#include "dispatch/contexto_de_impressao.h"

// The operator's actions catch what their steps let escape: the error goes to the activity log
// and the screen log under the action's step, and `falha` is the action's result.
namespace kelmora::app {

template <typename Resultado, typename Acao>
Resultado Protegido(const dispatch::ContextoDeImpressao& ctx, const char* passo, Resultado falha,
                    Acao acao) {
  try {
    return acao();
  } catch (const std::exception& e) {
    ctx.Log(passo, std::string("Except : ") + e.what());
    ctx.LinhaDeTela(std::string(passo) + " : " + e.what());
    return falha;
  }
}

}  // namespace kelmora::app
