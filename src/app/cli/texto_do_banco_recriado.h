#pragma once

#include <optional>
#include <string>

#include "platform/data_root.h"
#include "store/substituir_banco_danificado.h"

// What a command that needs the stored settings says when it finds none because the store was
// damaged and no backup could replace it: not the "not configured" of a new installation, but
// what happened to the file, where the damaged copy is, and how to enter the settings again.
namespace kelmora::app {

// The text (ending in a line break), or nothing when this run replaced no store, or when the
// replacement left the settings in place (a backup was restored).
std::optional<std::string> TextoDoBancoRecriado(
    const platform::DataRoot& raiz, const std::optional<store::SubstituicaoDoBanco>& recuperacao);

}  // namespace kelmora::app
