/*
 * Brings a table in line with a record set, row by row: a probing update, a check of how many rows
 * it changed, then an insert or a full update. ComandoDaLinha ties each statement parameter to a
 * field position once and binds from the given row on each run. Mesclar prepares its statements
 * before the loop, so a missing field fails before a row of that table is written.
 */
#include "store/mesclar.h"

namespace kelmora::store {

namespace {

// changes() reports the last insert, update or delete on the connection, so it must be read right
// after the probe, before another write.
constexpr std::string_view kAlterado = " SELECT changes() as alterado; ";

// The value a parameter gets from a field: what the field reads as for its type, so a null
// number is 0 and a null text is empty; only a null date-time stays NULL, as no date is known.
FieldValue ValorDoParametro(const FieldValue& valor, TipoCampo tipo) {
  switch (tipo) {
    case TipoCampo::Integer:
    case TipoCampo::LargeInt:
      return ComoInteiro(valor);
    case TipoCampo::Float:
      return ComoReal(valor);
    case TipoCampo::Boolean:
      return static_cast<std::int64_t>(ComoLogico(valor) ? 1 : 0);
    case TipoCampo::DateTime:
      return EhNulo(valor) ? FieldValue() : FieldValue(ComoDataHora(valor));
    case TipoCampo::String:
      break;
  }
  if (std::holds_alternative<std::string>(valor)) return valor;
  return ComoTexto(valor);
}

}  // namespace

ComandoDaLinha::ComandoDaLinha(BancoLocal& banco, std::string_view sql, const RecordSet& origem)
    : comando_(banco.Preparar(sql)), origem_(origem) {
  const auto& nomes = comando_.Parametros();
  for (std::size_t p = 0; p < nomes.size(); ++p) {
    const std::size_t campo = origem.IndiceDoCampo(nomes[p]);
    ligacoes_.push_back({p, campo, origem.Campos()[campo].tipo});
  }
}

std::int64_t ComandoDaLinha::Executar(std::size_t linha) {
  // Each parameter is bound again on every run, so no value of the previous row remains.
  for (const Ligacao& ligacao : ligacoes_) {
    comando_.Vincular(ligacao.parametro,
                      ValorDoParametro(origem_.Celula(linha, ligacao.campo), ligacao.tipo));
  }
  return comando_.Executar();
}

void Mesclar(BancoLocal& banco, const RecordSet& origem, std::string_view sonda,
             std::optional<std::string_view> atualizacao, std::string_view insercao) {
  ComandoDaLinha comandoSonda(banco, sonda, origem);
  ComandoSql alterado = banco.Preparar(kAlterado);
  std::optional<ComandoDaLinha> comandoAtualizacao;
  if (atualizacao) comandoAtualizacao.emplace(banco, *atualizacao, origem);
  ComandoDaLinha comandoInsercao(banco, insercao, origem);
  for (std::size_t linha = 0; linha < origem.Quantidade(); ++linha) {
    comandoSonda.Executar(linha);
    // If a download holds one key twice, the first row may be inserted, and the second, probed
    // after it, then finds that row.
    if (ComoInteiro(alterado.PrimeiroValor()) == 0) {
      comandoInsercao.Executar(linha);
    } else if (comandoAtualizacao) {
      comandoAtualizacao->Executar(linha);
    }
  }
}

}  // namespace kelmora::store
