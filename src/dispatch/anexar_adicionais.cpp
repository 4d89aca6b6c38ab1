/*
 * Prepares the add-on query once and runs it again with fresh bindings for each item line.
 * Afterwards `linhas` stands past its last row, so a caller must reposition it before reading.
 */
#include "dispatch/anexar_adicionais.h"

namespace kelmora::dispatch {

void AnexarAdicionais(store::BancoLocal& banco, store::RecordSet& destino, store::RecordSet& linhas,
                      std::string_view consulta, const char* parametroNumero,
                      const char* parametroItem) {
  store::ComandoSql adicionais = banco.Preparar(consulta);
  for (linhas.Primeiro(); !linhas.Fim(); linhas.Proximo()) {
    adicionais.LimparVinculos();
    adicionais.Vincular(parametroNumero, linhas.ValorDe("NUMERO"));
    adicionais.Vincular(parametroItem, linhas.ValorDe("CODIGOCOMANDAPRODUTO"));
    destino.CopiarDados(adicionais.Abrir());
  }
}

}  // namespace kelmora::dispatch
