#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "store/banco_local.h"
#include "store/conexao_sqlite.h"
#include "store/record_set.h"

// The pieces of a merge pass: statements bound from a record set row, and the
// probe-changes()-write loop over every row of a set.
namespace kelmora::store {

// A prepared statement whose parameters take the record set field of the same name. The
// fields are looked up once, when it is made; a parameter without a field fails then.
class ComandoDaLinha {
 public:
  ComandoDaLinha(BancoLocal& banco, std::string_view sql, const RecordSet& origem);

  // Binds row `linha` (in the set's shown order) and runs the statement.
  std::int64_t Executar(std::size_t linha);

 private:
  struct Ligacao {
    std::size_t parametro;
    std::size_t campo;
    TipoCampo tipo;
  };

  ComandoSql comando_;
  const RecordSet& origem_;
  std::vector<Ligacao> ligacoes_;
};

// For every row of `origem`, from the first: run `sonda`, read " SELECT changes() as
// alterado; ", then run `insercao` when it is 0, or `atualizacao` (when there is one) when it
// is not.
void Mesclar(BancoLocal& banco, const RecordSet& origem, std::string_view sonda,
             std::optional<std::string_view> atualizacao, std::string_view insercao);

}  // namespace kelmora::store
