/*
 * Merges three record sets (headers, items and add-ons) into their local tables inside one
 * transaction. The two public methods pack the statement texts and step names into a static
 * descriptor and hand it to Gravar, which does the work for both. Gravar opens the transaction,
 * runs Mesclar once per table and commits, or rolls back and returns the error text. Values are
 * matched by parameter name, so each :NAME must exist as a field of the record set merged with it.
 */
#include "store/gravacao_banco_local.h"

#include <exception>
#include <string>

#include "store/mesclar.h"

namespace kelmora::store {

namespace {

// Comandas: headers, items, add-ons.
constexpr std::string_view kSondaComanda =
    "UPDATE COMANDA SET OBSERVACAO=:OBSERVACAO  WHERE CODIGOCOMANDA=:CODIGOCOMANDA AND "
    "NUMERO=:NUMERO; ";
// Runs only when the probe finds no stored header, so DATA, BAIXADO and CODIGOUSUARIO are written
// once. A comanda sent again with another BAIXADO keeps the stored one.
constexpr std::string_view kInsereComanda =
    "INSERT  INTO COMANDA (CODIGOCOMANDA, NUMERO, OBSERVACAO, DATA, BAIXADO, CODIGOUSUARIO)  "
    "VALUES (:CODIGOCOMANDA, :NUMERO, :OBSERVACAO, :DATA, :BAIXADO, :CODIGOUSUARIO) ";

// An item is found by three columns together, so the same CODIGOCOMANDAPRODUTO under another
// NUMERO is another row. SQLite counts a matched row as changed even when NOMEPRODUTO already
// holds the same text, so a repeated download still finds its row and is not inserted twice.
constexpr std::string_view kSondaComandaProduto =
    "UPDATE COMANDAPRODUTO SET NOMEPRODUTO=:NOMEPRODUTO  WHERE CODIGOCOMANDA=:CODIGOCOMANDA AND "
    "NUMERO=:NUMERO and CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO; ";
// The 13 columns set here are those the insert adds to the three key columns. A column added to
// the insert alone would be filled for new rows but not refreshed for stored ones.
constexpr std::string_view kAtualizaComandaProduto =
    "UPDATE COMANDAPRODUTO SET CODIGOPRODUTO=:CODIGOPRODUTO, QUANTIDADE=:QUANTIDADE, "
    "NOMEPRODUTO=:NOMEPRODUTO, VALORUNITARIO=:VALORUNITARIO, VALORTOTAL=:VALORTOTAL, "
    "BAIXADO=:BAIXADO, OBSERVACAO=:OBSERVACAO, DATACRIACAO=:DATACRIACAO, "
    "CODIGOPRODUTOGRUPO=:CODIGOPRODUTOGRUPO, CODIGOREFERENCIA=:CODIGOREFERENCIA, NOME=:NOME, "
    "CAMINHO=:CAMINHO, MODELO=:MODELO WHERE CODIGOCOMANDA=:CODIGOCOMANDA AND NUMERO=:NUMERO AND "
    "CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ";
constexpr std::string_view kInsereComandaProduto =
    "INSERT INTO COMANDAPRODUTO (CODIGOCOMANDA, NUMERO, CODIGOCOMANDAPRODUTO, CODIGOPRODUTO, "
    "QUANTIDADE, NOMEPRODUTO, VALORUNITARIO, VALORTOTAL, BAIXADO, OBSERVACAO, DATACRIACAO, "
    "CODIGOPRODUTOGRUPO, CODIGOREFERENCIA, NOME, CAMINHO, MODELO) VALUES (:CODIGOCOMANDA, "
    ":NUMERO, :CODIGOCOMANDAPRODUTO, :CODIGOPRODUTO, :QUANTIDADE, :NOMEPRODUTO, :VALORUNITARIO, "
    ":VALORTOTAL, :BAIXADO, :OBSERVACAO, :DATACRIACAO, :CODIGOPRODUTOGRUPO, :CODIGOREFERENCIA, "
    ":NOME, :CAMINHO, :MODELO) ";

constexpr std::string_view kSondaComandaSubProduto =
    "UPDATE COMANDASUBPRODUTO SET OBSERVACAO=:OBSERVACAO  WHERE CODIGOCOMANDA=:CODIGOCOMANDA AND "
    "NUMERO=:NUMERO AND  CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO and "
    "CODIGOCOMANDASUBPRODUTO=:CODIGOCOMANDASUBPRODUTO; ";
constexpr std::string_view kAtualizaComandaSubProduto =
    "UPDATE COMANDASUBPRODUTO SET QUANTIDADE=:QUANTIDADE, VALORUNITARIO=:VALORUNITARIO, "
    "VALORADICIONAL=:VALORADICIONAL, VALOR=:VALOR, TOTAL=:TOTAL, OBSERVACAO=:OBSERVACAO, "
    "CODIGOPRODUTO=:CODIGOPRODUTO, NOME=:NOME, UNIDADEMEDIDA=:UNIDADEMEDIDA WHERE "
    "CODIGOCOMANDA=:CODIGOCOMANDA AND NUMERO=:NUMERO AND "
    "CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO "
    "AND CODIGOCOMANDASUBPRODUTO=:CODIGOCOMANDASUBPRODUTO ";
constexpr std::string_view kInsereComandaSubProduto =
    "INSERT INTO COMANDASUBPRODUTO ( CODIGOCOMANDA, NUMERO, CODIGOCOMANDAPRODUTO, "
    "CODIGOCOMANDASUBPRODUTO, QUANTIDADE, VALORUNITARIO, VALORADICIONAL, VALOR, TOTAL, "
    "OBSERVACAO, CODIGOPRODUTO, NOME, UNIDADEMEDIDA) values ( :CODIGOCOMANDA, :NUMERO, "
    ":CODIGOCOMANDAPRODUTO, :CODIGOCOMANDASUBPRODUTO, :QUANTIDADE, :VALORUNITARIO, "
    ":VALORADICIONAL, :VALOR, :TOTAL, :OBSERVACAO, :CODIGOPRODUTO, :NOME, :UNIDADEMEDIDA) ";

// Orders: orders, items, add-ons.
constexpr std::string_view kSondaPedido =
    "UPDATE PEDIDO SET OBSERVACAO=:OBSERVACAO  WHERE CODIGOPEDIDO=:CODIGOPEDIDO; ";
// Totals, address and payment columns are stored on the first download only. If an order arrives
// with VALORTOTAL 50 and later with 45, the row keeps 50 and only OBSERVACAO follows. NUMERO is
// plain data here, not part of the key as in COMANDA.
constexpr std::string_view kInserePedido =
    "INSERT INTO PEDIDO (CODIGOPEDIDO, CODIGOPEDIDOIFOOD, DATA, OBSERVACAO, RETIRARLOCAL, "
    "VALORTOTAL, VALORFRETE, VALORDESCONTO, VALORTROCO, TROCO, NOME, CPFCNPJ, RGIE, LOGRADOURO, "
    "NUMERO, BAIRRO, CIDADE, UF, CEP, TELEFONE, CODIGOPEDIDOENTREGA, DATAENTREGA, QRCODE, "
    "CODIGOPEDIDOFORMAPAGAMENTO, VALOR, PREPAGO, DESCONTOENTREGA, CODIGOTRANSACAO, "
    "FORMAPAGAMENTONOME )  values (:CODIGOPEDIDO, :CODIGOPEDIDOIFOOD, :DATA, :OBSERVACAO, "
    ":RETIRARLOCAL, :VALORTOTAL, :VALORFRETE, :VALORDESCONTO, :VALORTROCO, :TROCO, :NOME, "
    ":CPFCNPJ, :RGIE, :LOGRADOURO, :NUMERO, :BAIRRO, :CIDADE, :UF, :CEP, :TELEFONE, "
    ":CODIGOPEDIDOENTREGA, :DATAENTREGA, :QRCODE, :CODIGOPEDIDOFORMAPAGAMENTO, :VALOR, :PREPAGO, "
    ":DESCONTOENTREGA, :CODIGOTRANSACAO, :FORMAPAGAMENTONOME ) ";

// Orders are keyed by CODIGOPEDIDO alone, so an item needs two key columns where a comanda item
// needs three.
constexpr std::string_view kSondaPedidoProduto =
    "UPDATE PEDIDOPRODUTO SET NOME=:NOME  WHERE CODIGOPEDIDO=:CODIGOPEDIDO  and "
    "CODIGOPEDIDOPRODUTO=:CODIGOPEDIDOPRODUTO; ";
constexpr std::string_view kAtualizaPedidoProduto =
    "UPDATE PEDIDOPRODUTO SET QUANTIDADE=:QUANTIDADE, VALORUNITARIO=:VALORUNITARIO, "
    "VALORADICIONAL=:VALORADICIONAL, VALOR=:VALOR, TOTAL=:TOTAL, OBSERVACAO=:OBSERVACAO, "
    "CODIGOPRODUTO=:CODIGOPRODUTO, NOME=:NOME, UNIDADEMEDIDA=:UNIDADEMEDIDA, "
    "CODIGOPRODUTOGRUPO=:CODIGOPRODUTOGRUPO, GRUPONOME=:GRUPONOME, CAMINHO=:CAMINHO, "
    "MODELO=:MODELO WHERE CODIGOPEDIDO=:CODIGOPEDIDO AND CODIGOPEDIDOPRODUTO=:CODIGOPEDIDOPRODUTO ";
constexpr std::string_view kInserePedidoProduto =
    "INSERT INTO PEDIDOPRODUTO ( CODIGOPEDIDO, CODIGOPEDIDOPRODUTO, QUANTIDADE, VALORUNITARIO, "
    "VALORADICIONAL, VALOR, TOTAL, OBSERVACAO, CODIGOPRODUTO, NOME, UNIDADEMEDIDA, "
    "CODIGOPRODUTOGRUPO, GRUPONOME, CAMINHO, MODELO) values ( :CODIGOPEDIDO, "
    ":CODIGOPEDIDOPRODUTO, :QUANTIDADE, :VALORUNITARIO, :VALORADICIONAL, :VALOR, :TOTAL, "
    ":OBSERVACAO, :CODIGOPRODUTO, :NOME, :UNIDADEMEDIDA, :CODIGOPRODUTOGRUPO, :GRUPONOME, "
    ":CAMINHO, :MODELO) ";

constexpr std::string_view kSondaPedidoSubProduto =
    "UPDATE PEDIDOSUBPRODUTO SET OBSERVACAO=:OBSERVACAO  WHERE CODIGOPEDIDO=:CODIGOPEDIDO  and "
    "CODIGOPEDIDOPRODUTO=:CODIGOPEDIDOPRODUTO and CODIGOPEDIDOSUBPRODUTO=:CODIGOPEDIDOSUBPRODUTO; ";
constexpr std::string_view kAtualizaPedidoSubProduto =
    "UPDATE PEDIDOSUBPRODUTO SET QUANTIDADE=:QUANTIDADE, VALORUNITARIO=:VALORUNITARIO, "
    "VALORADICIONAL=:VALORADICIONAL, VALOR=:VALOR, TOTAL=:TOTAL, OBSERVACAO=:OBSERVACAO, "
    "CODIGOPRODUTO=:CODIGOPRODUTO, NOME=:NOME, UNIDADEMEDIDA=:UNIDADEMEDIDA WHERE "
    "CODIGOPEDIDO=:CODIGOPEDIDO AND CODIGOPEDIDOPRODUTO=:CODIGOPEDIDOPRODUTO AND "
    "CODIGOPEDIDOSUBPRODUTO=:CODIGOPEDIDOSUBPRODUTO ";
constexpr std::string_view kInserePedidoSubProduto =
    "INSERT INTO PEDIDOSUBPRODUTO (CODIGOPEDIDO, CODIGOPEDIDOPRODUTO, CODIGOPEDIDOSUBPRODUTO, "
    "QUANTIDADE, VALORUNITARIO, VALORADICIONAL, VALOR, TOTAL, OBSERVACAO, CODIGOPRODUTO, NOME, "
    "UNIDADEMEDIDA) values (:CODIGOPEDIDO, :CODIGOPEDIDOPRODUTO, :CODIGOPEDIDOSUBPRODUTO, "
    ":QUANTIDADE, :VALORUNITARIO, :VALORADICIONAL, :VALOR, :TOTAL, :OBSERVACAO, :CODIGOPRODUTO, "
    ":NOME, :UNIDADEMEDIDA) ";

}  // namespace

// Keeps references to the database, console, log and clock, so these must outlive the object;
// formatos is held by value.
GravacaoBancoLocal::GravacaoBancoLocal(BancoLocal& banco, platform::Console& console,
                                       platform::ActivityLog& log, const platform::Clock& relogio,
                                       platform::RegionalFormats formatos)
    : banco_(banco), console_(console), log_(log), relogio_(relogio), formatos_(formatos) {}

void GravacaoBancoLocal::LinhaDeTela(std::string_view texto) {
  console_.AdicionarLinhaLog(platform::LinhaDoLogDeTela(relogio_.Agora(), formatos_, texto));
}

// Shared body of both merges. An empty result means the commit went through; otherwise the text is
// the exception's message, and the rollback has been done by then. An empty record set is no
// error: its statements are still prepared, but no row is run.
std::optional<std::string> GravacaoBancoLocal::Gravar(const TipoDeGravacao& tipo,
                                                      const RecordSet& cabecalhos,
                                                      const RecordSet& itens,
                                                      const RecordSet& adicionais) {
  console_.AtualizarStatus(tipo.status);
  LinhaDeTela(tipo.passoInicio);
  log_.RegistrarLog(kFormularioPrincipal, tipo.passoLogInicio, "Inicio");
  try {
    banco_.IniciarTransacao();
    // Headers go first, then items, then add-ons, so a row is written after the one whose key it
    // carries. An exception in a later merge also undoes the earlier ones, as nothing is committed
    // between them.
    Mesclar(banco_, cabecalhos, tipo.cabecalhos.sonda, tipo.cabecalhos.atualizacao,
            tipo.cabecalhos.insercao);
    Mesclar(banco_, itens, tipo.itens.sonda, tipo.itens.atualizacao, tipo.itens.insercao);
    Mesclar(banco_, adicionais, tipo.adicionais.sonda, tipo.adicionais.atualizacao,
            tipo.adicionais.insercao);
    // "Fim" is logged after the commit, so that line in the log means the rows were stored.
    banco_.Confirmar();
    log_.RegistrarLog(kFormularioPrincipal, tipo.passoFim, "Fim");
    return std::nullopt;
  } catch (const std::exception& e) {
    // Rolls back before reporting, so the transaction is not held open while the lines are
    // written.
    banco_.Desfazer();
    log_.RegistrarLog(kFormularioPrincipal, tipo.passoErro, std::string("Except : ") + e.what());
    // The screen line takes passoFim while the activity log takes passoErro. For comandas that
    // gives "GravarBancoLocal" on the screen and "GravarBancolocal" in the log.
    LinhaDeTela(std::string(tipo.passoFim) + " " + e.what());
    return std::string(e.what());
  }
}

// The descriptor is filled by position. Its first five members are all const char*, so two swapped
// names would still compile and only show up as wrong status or log lines. The std::nullopt in the
// header entry is what leaves a stored header with just the probe's change.
std::optional<std::string> GravacaoBancoLocal::GravarBancoLocal(
    const RecordSet& rmdComanda, const RecordSet& rmdComandaProduto,
    const RecordSet& rmdComandaSubProdutos) {
  // The step names are those support technicians search for, misspellings included.
  static const TipoDeGravacao kComandas{
      "Gravando Comandas no banco local...",
      "GravarBancoLocal",
      "GravarVancoLocal",
      "GravarBancoLocal",
      "GravarBancolocal",
      {kSondaComanda, std::nullopt, kInsereComanda},
      {kSondaComandaProduto, kAtualizaComandaProduto, kInsereComandaProduto},
      {kSondaComandaSubProduto, kAtualizaComandaSubProduto, kInsereComandaSubProduto}};
  return Gravar(kComandas, rmdComanda, rmdComandaProduto, rmdComandaSubProdutos);
}

std::optional<std::string> GravacaoBancoLocal::GravarPedidosBancoLocal(
    const RecordSet& rmdPedidos, const RecordSet& rmdPedidosProdutos,
    const RecordSet& rmdPedidosSubProdutos) {
  // The start names carry the plural "Pedidos", the end and error names the singular "Pedido", so
  // a search for one does not match the other.
  static const TipoDeGravacao kPedidos{
      "Gravando Pedidos no banco local...",
      "GravarPedidosBancoLocal",
      "GravarPedidosBancoLocal",
      "GravarPedidoBancoLocal",
      "GravarPedidoBancoLocal",
      {kSondaPedido, std::nullopt, kInserePedido},
      {kSondaPedidoProduto, kAtualizaPedidoProduto, kInserePedidoProduto},
      {kSondaPedidoSubProduto, kAtualizaPedidoSubProduto, kInserePedidoSubProduto}};
  return Gravar(kPedidos, rmdPedidos, rmdPedidosProdutos, rmdPedidosSubProdutos);
}

}  // namespace kelmora::store
