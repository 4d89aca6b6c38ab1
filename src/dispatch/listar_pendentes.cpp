/*
 * Runs the pending-items query of the given kind and copies each row into a plain struct, so the
 * list does not depend on the record set once it is returned. Only an unreadable waiting time is
 * forgiven; errors from the query or from the other cells go on to the caller.
 */
#include "dispatch/listar_pendentes.h"

#include "platform/texto_de_data_hora.h"

namespace kelmora::dispatch {

namespace {

std::optional<platform::LocalDateTime> Desde(const store::FieldValue& valor,
                                             const platform::RegionalFormats& formatos) {
  // A time the service sent malformed leaves the cell blank; it must not hide the list.
  try {
    const platform::LocalDateTime t = store::ComoDataHora(valor, formatos);
    // The zero date-time means that no time is stored, so it ends as an empty cell just like a
    // malformed one.
    if (t == platform::kDataHoraZero) return std::nullopt;
    return t;
  } catch (const store::ErroRecordSet&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<ItemPendente> ListarPendentes(const ContextoDeImpressao& ctx,
                                          const TipoDeTicket& tipo) {
  const store::RecordSet linhas = ctx.banco.Preparar(tipo.consultaListaPendentes).Abrir();
  std::vector<ItemPendente> itens;
  // A query that found nothing gives a set without fields.
  if (linhas.Vazio()) return itens;
  // The columns are looked up by name once, and the loop then reads the cells by index.
  const std::size_t numero = linhas.IndiceDoCampo("NUMERO");
  const std::size_t item = linhas.IndiceDoCampo("ITEM");
  const std::size_t produto = linhas.IndiceDoCampo("PRODUTO");
  const std::size_t quantidade = linhas.IndiceDoCampo("QUANTIDADE");
  const std::size_t caminho = linhas.IndiceDoCampo("CAMINHO");
  const std::size_t modelo = linhas.IndiceDoCampo("MODELO");
  const std::size_t desde = linhas.IndiceDoCampo("DESDE");
  itens.reserve(linhas.Quantidade());
  for (std::size_t i = 0; i < linhas.Quantidade(); ++i) {
    // The values follow the field order of ItemPendente. `numero` and `item` share a type, as do
    // the three texts, so a changed order there would still compile and fill the wrong fields.
    itens.push_back(
        {store::ComoInteiro(linhas.Celula(i, numero)), store::ComoInteiro(linhas.Celula(i, item)),
         store::ComoTexto(linhas.Celula(i, produto)), store::ComoReal(linhas.Celula(i, quantidade)),
         store::ComoTexto(linhas.Celula(i, caminho)), store::ComoTexto(linhas.Celula(i, modelo)),
         Desde(linhas.Celula(i, desde), ctx.servico.formatos)});
  }
  return itens;
}

}  // namespace kelmora::dispatch
