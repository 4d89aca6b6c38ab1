#pragma once

#include <string>
#include <string_view>

#include "api/capturar_valor_json.h"
#include "api/json_value.h"

// The lists a download cannot do without: a missing or mistyped one fails the download (or the
// one comanda or order it belongs to) with a text naming it.
namespace kelmora::api {

inline const JsonValue& ListaObrigatoria(const JsonValue& objeto, std::string_view nome) {
  const JsonValue* lista = objeto.Membro(nome);
  if (lista == nullptr) throw ErroJson("Value '" + std::string(nome) + "' not found");
  if (!lista->ELista()) {
    throw ErroJson("'" + std::string(nome) + "' is " + std::string(lista->NomeDoTipo()) +
                   ", not TJSONArray");
  }
  return *lista;
}

}  // namespace kelmora::api
