/*
 * Runs the print cycle against a simulated service whose listings are replaced by raw, odd
 * answers, then compares the paper, the alerts and the confirmations with a table of expectations.
 * Each row of the table becomes one test, which builds its own shop, fills the placeholders in the
 * row's texts, installs the answers and runs two ticks. Alerts are checked inside the loop because
 * they are cleared before each tick. Jobs and confirmations are compared once, after both ticks,
 * so an item printed again by the second tick shows up as a job too many.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/road_fixture.h"
#include "cenario_cozinha_bar.h"
#include "support/substituir.h"

// Answers of the service that are odd but possible: valid JSON the reader must take, elements
// that are no objects, codes that cannot name a row, groups no printer can take, long notes,
// missing dates. Each odd value costs at most its own element, with the operator told; the
// other comandas and orders of the same answer print, are marked and are confirmed once.
namespace kelmora::app {
namespace {

using testing::Estrada;

// The kitchen group (Epson) and the bar group (Bematech) as a comanda item carries them, and
// as an order item's product does.
constexpr const char* kGrupoCozinha =
    R"("Grupo": {"CodigoProdutoGrupo": 1, "Nome": "Cozinha",
                 "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}})";
// Like the kitchen text above, this is a bare member, name and value without an enclosing object,
// so a row has to place it inside an object with the commas around it. It also carries a printer
// placeholder of its own, which still has to be filled after the group has been expanded.
constexpr const char* kGrupoBar =
    R"("Grupo": {"CodigoProdutoGrupo": 2, "Nome": "Bar",
                 "ImpressoraGrupo": {"Caminho": "{BAR}", "Modelo": "Bematech"}})";

// A note of 500 characters whose end is what the kitchen must not miss.
std::string NotaLonga() {
  // The warning sits at the very end so that a note cut anywhere loses part of it. It is plain
  // ASCII, so size() counts characters as well as bytes.
  const std::string fim = " ALERGIA A AMENDOIM";
  // The ending has 19 characters, so 481 letters x go before it and the total stays 500 even if
  // the ending is reworded, as long as it is not longer than 500, where the unsigned subtraction
  // would wrap.
  return std::string(500 - fim.size(), 'x') + fim;
}

// An aggregate that the rows fill by position: a member inserted in the middle shifts every value
// after it in each row, and some of the neighbours have the same type, so the compiler may not
// notice. The pointers refer to string literals, which outlive the copies the test framework makes
// of a row.
struct RespostaIncomum {
  // Also the last part of the test's name, so it must be unique in the table and made of ASCII
  // letters, digits or underscores only.
  const char* nome;
  // The raw answers of "comanda/listar/integracao" and "pedido/integracao/ACEITO"; nullptr:
  // the simulator's own (comanda 1 with item 11 "Pizza" for the kitchen, order 500 with item
  // 501 "Guaraná" for the bar). "{COZINHA}", "{BAR}", "{GRUPO_COZINHA}", "{GRUPO_BAR}" and
  // "{NOTA}" stand for the printers, their groups and NotaLonga(), in the answers and in the
  // texts expected.
  const char* comandas;
  const char* pedidos;
  // With 0 the rows expect no job at all on the receipt printer; with 1 they expect one receipt
  // for each order that could be read.
  int vias;  // receipt copies
  // Per printer, the jobs in order and the texts each holds; no job holds a text of `ausentes`.
  std::vector<std::vector<std::string>> cozinha;
  // An empty outer list means the printer must stay silent. Inside a job the texts are only looked
  // for, in no particular order, but the jobs themselves are matched by position: with both kinds
  // on the bar printer, the comanda's "Cerveja" is expected before the order's "Guaraná".
  std::vector<std::vector<std::string>> bar;
  // Receipts are matched in printing order, which need not be the order of the answer: with orders
  // 500 (Bruno) and 600 (Ana) listed in that order, the row expects Ana's receipt first, while the
  // bar tickets follow the listing.
  std::vector<std::vector<std::string>> recibos;
  // Looked for in the jobs of all three printers exactly as written: placeholders are not filled
  // in here, unlike in the expected texts.
  std::vector<std::string> ausentes;
  // Codes of items, not of comandas, with add-ons counted as items of their own. They are written
  // in ascending order, whatever the order of the answer: 49006 is listed before "11" in one row,
  // yet 11 comes first here. A code shared by an add-on and an item, such as 48301, appears once.
  std::vector<int> comandasConfirmadas;
  // The same for order items. An item whose group has no usable printer must be left out, since it
  // was not printed: with 501 printed and 502 waiting for an unknown model, only 501 is expected.
  std::vector<int> pedidosConfirmados;
  // The title of the alerts every tick raises, and what they name; nullptr: no alert.
  const char* alerta;
  // Each text must occur in at least one alert of each tick; they may be spread over several
  // alerts. A trailing space, as in "CodigoPedido 0 ", pins the end of the number, so that a
  // longer code starting with the same digit does not match. Not looked at when `alerta` is
  // nullptr.
  std::vector<std::string> nomeados;
};

// The test framework finds this overload through the namespace of the type, so it has to stay
// beside the struct. Without it, a failure would show the parameter as a dump of its bytes instead
// of the row's name.
void PrintTo(const RespostaIncomum& r, std::ostream* os) {
  *os << r.nome;
}

// Holds no state: the parameter comes from the base class, and the shop is a local of the test, so
// no row sees the paper or the store of another.
class RespostasIncomuns : public ::testing::TestWithParam<RespostaIncomum> {};

// Two ticks: what prints, prints on the first and never again; the alert comes at each.
TEST_P(RespostasIncomuns, EachOddValueCostsOnlyItsElementAndIsToldAtEveryTick) {
  const RespostaIncomum& r = GetParam();
  // The scenario is handed over as a function, not as a finished value, because its groups carry
  // the TCP ports of this shop's own printers and it needs the shop to ask for them.
  Estrada e(testing::CenarioCozinhaEBar);
  e.Configurar(e.Configuracao(false, r.vias));
  const std::string nota = NotaLonga();
  auto trocar = [&](std::string texto) {
    // The groups stand ahead of the printers because expanding {GRUPO_BAR} brings in a {BAR} that
    // a later pair must still fill. In the other order, a replacement done pair by pair would
    // leave that placeholder in the printer's path.
    return testing::Substituir(std::move(texto), {{"{GRUPO_COZINHA}", kGrupoCozinha},
                                                  {"{GRUPO_BAR}", kGrupoBar},
                                                  {"{COZINHA}", e.cozinha.PortaTcp()},
                                                  {"{BAR}", e.bar.PortaTcp()},
                                                  {"{NOTA}", nota}});
  };
  // A nullptr body installs nothing, so the simulator keeps answering that listing from the
  // scenario: item 11 for the kitchen or item 501 for the bar.
  auto resposta = [&](const char* caminho, const char* corpo) {
    if (corpo == nullptr) return;
    simulador::Falha falha;
    falha.caminho = caminho;
    // The simulator's fault mechanism is used with a successful status, so the program takes the
    // answer as a normal one and only its content is odd.
    falha.status = 200;
    falha.corpo = trocar(corpo);
    e->AdicionarFalha(std::move(falha));
  };
  // Both answers are in place before the first tick and must still be served on the second, which
  // expects the same alerts again.
  resposta("comanda/listar", r.comandas);
  resposta("pedido/integracao", r.pedidos);

  for (int tick = 1; tick <= 2; ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    // Without this, the alerts of the first tick would satisfy the checks of the second, and an
    // alert raised only once would go unnoticed.
    e.console.alertas.clear();
    e.Controlador().Consulta().ExecutarCiclo();
    if (r.alerta == nullptr) {
      // The message is evaluated only when the check fails, which means there is at least one
      // alert, so front() is not called on an empty list.
      EXPECT_TRUE(e.console.alertas.empty()) << e.console.alertas.front().texto;
    } else {
      // Must stop the test here: with no alerts the title loop below would pass without checking
      // anything, and the message further down would call front() on an empty list.
      ASSERT_FALSE(e.console.alertas.empty());
      // Every alert needs the expected title, so a printing alert slipping in among connection
      // alerts fails the row even if all the names are found.
      for (const auto& alerta : e.console.alertas)
        EXPECT_EQ(alerta.titulo, r.alerta) << alerta.texto;
      for (const std::string& nomeado : r.nomeados) {
        EXPECT_TRUE(
            std::any_of(e.console.alertas.begin(), e.console.alertas.end(),
                        [&](const auto& a) { return a.texto.find(nomeado) != a.texto.npos; }))
            << nomeado << " in\n"
            << e.console.alertas.front().texto;
      }
    }
    // Bad data must not turn the controller off, with or without an alert; checked after each
    // tick, so the failing one is named.
    EXPECT_TRUE(e.Controlador().Interruptor().Ligado());
  }

  // The pairs hold addresses, so the loop works on the shop's own printers and the row's own lists
  // without copying either.
  for (auto [impressora, esperados] : {std::pair{&e.cozinha, &r.cozinha}, std::pair{&e.bar, &r.bar},
                                       std::pair{&e.recibos, &r.recibos}}) {
    SCOPED_TRACE(impressora->Pasta().filename().string());
    // An exact count, so a ticket repeated by the second tick fails as surely as a missing one. It
    // has to come before the loop, which asks for jobs by number and would otherwise ask for one
    // that does not exist; a mismatch ends the test, leaving the later printers and the
    // confirmations unchecked.
    ASSERT_EQ(Estrada::Trabalhos(*impressora), static_cast<int>(esperados->size()));
    for (std::size_t n = 0; n < esperados->size(); ++n) {
      // Jobs are numbered from 1 and the expected list from 0, so the entry at index 0 is compared
      // with job 1.
      const std::string trabalho = impressora->Trabalho(static_cast<int>(n + 1));
      // Expected texts get the same replacement as the answers: "Obs : {NOTA}" becomes 6 + 500 =
      // 506 characters that must be found in one piece, so a shortened note, or one broken by a
      // line feed, fails.
      for (const std::string& texto : (*esperados)[n])
        EXPECT_NE(trabalho.find(trocar(texto)), std::string::npos) << texto << " in\n" << trabalho;
      for (const std::string& texto : r.ausentes)
        EXPECT_EQ(trabalho.find(texto), std::string::npos) << texto << " in\n" << trabalho;
    }
  }
  // Whole lists are compared, so a missing code fails and so does an extra one, for instance an
  // item confirmed although it never reached paper.
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), r.comandasConfirmadas);
  // Independent of the comandas: when their answer is unreadable, no comanda item is expected as
  // confirmed, but 501 still is.
  EXPECT_EQ(e.Confirmados("itensPedidoConfirmados"), r.pedidosConfirmados);
}

// Expected when an answer, or a code inside it, cannot be read. Titles are compared whole, accents
// included.
constexpr const char* kAlertaDeConexao = "Alerta de Conexão KelmoraPDV";
// Expected when the data was read but the group's printer cannot be used: an empty or blank path,
// an empty model, or an unknown one. Model names are case-sensitive: "epson" is refused where
// "Epson" prints.
constexpr const char* kAlertaDeImpressao = "Alerta Impressão KelmoraPDV";

INSTANTIATE_TEST_SUITE_P(
    Matriz, RespostasIncomuns,
    ::testing::Values(
        // A lone surrogate escape in one note: U+FFFD, printed "?" in code page 850.
        RespostaIncomum{"SurrogateSolto",
                        R"({"ListaComandas": [
  {"CodigoComanda": 1, "Numero": 7, "ListaComandaProduto": [{"CodigoComandaProduto": 11,
    "Nome": "Pizza", "Quantidade": 1, "Observacao": "sem \ud83d cebola", {GRUPO_COZINHA}}]},
  {"CodigoComanda": 2, "Numero": 8, "ListaComandaProduto": [{"CodigoComandaProduto": 21,
    "Nome": "Lasanha", "Quantidade": 1, "Observacao": "\udc00 bem passada", {GRUPO_COZINHA}}]}]})",
                        nullptr,
                        0,
                        {{"Pizza", "sem ? cebola"}, {"Lasanha", "? bem passada"}},
                        {{"Guaraná"}},
                        {},
                        {},
                        {11, 21},
                        {501},
                        nullptr,
                        {}},
        // A number beyond the double range is an unreadable number for its member alone.
        RespostaIncomum{"NumeroAlemDoDouble",
                        nullptr,
                        R"({"ListaPedidos": [
  {"CodigoPedido": 500, "RetirarLocal": true, "ValorTotal": 1e400, "Pessoa": {"Nome": "Bruno"},
   "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1, "Total": -1E+400,
     "Produto": {"Nome": "Guaraná", {GRUPO_BAR}}}]},
  {"CodigoPedido": 600, "RetirarLocal": true, "ValorTotal": 9, "Pessoa": {"Nome": "Ana"},
   "ListaProduto": [{"CodigoPedidoProduto": 601, "Quantidade": 2, "Total": 9,
     "Produto": {"Nome": "Suco", {GRUPO_BAR}}}]}]})",
                        1,
                        {{"Pizza"}},
                        {{"Guaraná"}, {"Suco"}},
                        {{"Nome : Ana", "Suco"}, {"Nome : Bruno", "Guaraná"}},
                        {},
                        {11},
                        {501, 601},
                        nullptr,
                        {}},
        // Elements that are no objects, in every list of a comanda answer.
        RespostaIncomum{"NulosNasComandas",
                        R"({"ListaComandas": [null, 7, [],
  {"CodigoComanda": 1, "Numero": 7, "ListaComandaProduto": [
    {"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1, {GRUPO_COZINHA},
     "ListaSubProduto": [null, {"CodigoComandaProduto": 12, "Nome": "Borda"}]},
    null,
    {"CodigoComandaProduto": 13, "Nome": "Pudim", "Quantidade": 1, {GRUPO_COZINHA}}]}]})",
                        nullptr,
                        0,
                        {{"Pizza", "Borda", "Pudim"}},
                        {{"Guaraná"}},
                        {},
                        {},
                        {11, 12, 13},
                        {501},
                        nullptr,
                        {}},
        // ... and in every list of an order answer: orders, items, add-ons, payments.
        RespostaIncomum{"NulosNosPedidos",
                        nullptr,
                        R"({"ListaPedidos": [null,
  {"CodigoPedido": 500, "RetirarLocal": true, "ValorTotal": 20, "Pessoa": {"Nome": "Bruno"},
   "ListaFormaPagamento": [null, {"Valor": 20, "FormaPagamento": {"Nome": "Pix"}}],
   "ListaProduto": [
     {"CodigoPedidoProduto": 501, "Quantidade": 1, "Total": 12,
      "Produto": {"Nome": "Guaraná", {GRUPO_BAR}},
      "ListaSubProduto": [null, {"CodigoPedidoProduto": 502, "CodigoPedidoSubProduto": 501,
                                 "Produto": {"Nome": "Gelo"}}]},
     null,
     {"CodigoPedidoProduto": 503, "Quantidade": 1, "Total": 8,
      "Produto": {"Nome": "Suco", {GRUPO_BAR}}}]}]})",
                        1,
                        {{"Pizza"}},
                        {{"Guaraná", "Gelo", "Suco"}},
                        {{"Guaraná", "Gelo", "Suco", "PIX"}},
                        {},
                        {11},
                        {501, 502, 503},
                        nullptr,
                        {}},
        // Codes that cannot name a row: the element is skipped and named, never stored as 0.
        RespostaIncomum{
            "CodigosInvalidosNasComandas",
            R"({"ListaComandas": [
  {"CodigoComanda": 1, "Numero": 7, "ListaComandaProduto": [
    {"CodigoComandaProduto": -5, "Nome": "Negativo", "Quantidade": 1, {GRUPO_COZINHA}},
    {"CodigoComandaProduto": 0, "Nome": "Zerado", "Quantidade": 1, {GRUPO_COZINHA}},
    {"CodigoComandaProduto": 49006, "Nome": "Pizza", "Quantidade": 1, {GRUPO_COZINHA},
     "ListaSubProduto": [{"CodigoComandaProduto": "b", "Nome": "Bacon"},
                         {"CodigoComandaProduto": 49007, "Nome": "Borda"}]},
    {"CodigoComandaProduto": 9007199254740993, "Nome": "Enorme", "Quantidade": 1,
     {GRUPO_COZINHA}},
    {"CodigoComandaProduto": "abc", "Nome": "Letras", "Quantidade": 1, {GRUPO_COZINHA}},
    {"CodigoComandaProduto": 2147483648, "Nome": "Grande", "Quantidade": 1, {GRUPO_COZINHA}},
    {"Nome": "Anonimo", "Quantidade": 1, {GRUPO_COZINHA}},
    {"CodigoComandaProduto": 12.5, "Nome": "Fracionado", "Quantidade": 1, {GRUPO_COZINHA}},
    {"CodigoComandaProduto": "11", "Nome": "Pudim", "Quantidade": 1, {GRUPO_COZINHA}}]},
  {"CodigoComanda": "x", "Numero": 9, "ListaComandaProduto": [{"CodigoComandaProduto": 91,
    "Nome": "Perdida", "Quantidade": 1, {GRUPO_COZINHA}}]},
  {"CodigoComanda": 3, "Numero": 8, "ListaComandaProduto": [{"CodigoComandaProduto": 31,
    "Nome": "Lasanha", "Quantidade": 1, {GRUPO_COZINHA}}]}]})",
            nullptr,
            0,
            {{"Pizza", "Borda", "Pudim"}, {"Lasanha"}},
            {{"Guaraná"}},
            {},
            {"Negativo", "Zerado", "Bacon", "Enorme", "Letras", "Grande", "Anonimo", "Fracionado",
             "Perdida"},
            {11, 31, 49006, 49007},
            {501},
            kAlertaDeConexao,
            {"comanda/listar/integracao", "CodigoComandaProduto -5", "CodigoComandaProduto 0 ",
             "CodigoComandaProduto 9007199254740993", "CodigoComandaProduto \"abc\"",
             "CodigoComandaProduto 2147483648", "CodigoComandaProduto ausente",
             "CodigoComandaProduto 12.5", "ListaSubProduto do item 49006 da comanda 1, posição 1",
             "ListaComandas, posição 2 : CodigoComanda \"x\""}},
        // Orders with such codes never merge into one receipt under order 0.
        RespostaIncomum{
            "CodigosInvalidosNosPedidos",
            nullptr,
            R"({"ListaPedidos": [
  {"CodigoPedido": "abc", "RetirarLocal": true, "Pessoa": {"Nome": "Alice"},
   "ListaProduto": [{"CodigoPedidoProduto": 701, "Quantidade": 1,
     "Produto": {"Nome": "Chá", {GRUPO_BAR}}}]},
  {"CodigoPedido": 0, "RetirarLocal": true, "Pessoa": {"Nome": "Beatriz"},
   "ListaProduto": [{"CodigoPedidoProduto": 702, "Quantidade": 1,
     "Produto": {"Nome": "Café", {GRUPO_BAR}}}]},
  {"CodigoPedido": 2147483648, "RetirarLocal": true, "Pessoa": {"Nome": "Caio"},
   "ListaProduto": [{"CodigoPedidoProduto": 703, "Quantidade": 1,
     "Produto": {"Nome": "Mate", {GRUPO_BAR}}}]},
  {"CodigoPedido": 500, "RetirarLocal": true, "ValorTotal": 12, "Pessoa": {"Nome": "Bruno"},
   "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1, "Total": 12,
     "Produto": {"Nome": "Guaraná", {GRUPO_BAR}},
     "ListaSubProduto": [{"CodigoPedidoProduto": 504, "CodigoPedidoSubProduto": 0,
                          "Produto": {"Nome": "Canudo"}}]}]}]})",
            1,
            {{"Pizza"}},
            {{"Guaraná"}},
            {{"CODIGO DO PEDIDO : 500", "Nome : Bruno"}},
            {"CODIGO DO PEDIDO : 0", "Alice", "Beatriz", "Caio", "Chá", "Café", "Mate", "Canudo"},
            {11},
            {501},
            kAlertaDeConexao,
            {"pedido/integracao/ACEITO", "CodigoPedido \"abc\"", "CodigoPedido 0 ",
             "CodigoPedido 2147483648", "CodigoPedidoSubProduto 0 "}},
        // An add-on whose code is another comanda's (or order's) item: that item still prints.
        RespostaIncomum{"AdicionalComCodigoDeOutroItem",
                        R"({"ListaComandas": [
  {"CodigoComanda": 1, "Numero": 7, "ListaComandaProduto": [{"CodigoComandaProduto": 11,
    "Nome": "Pizza", "Quantidade": 1, {GRUPO_COZINHA},
    "ListaSubProduto": [{"CodigoComandaProduto": 48301, "Nome": "Borda"}]}]},
  {"CodigoComanda": 2, "Numero": 8, "ListaComandaProduto": [{"CodigoComandaProduto": 48301,
    "Nome": "Cerveja", "Quantidade": 1, {GRUPO_BAR}}]}]})",
                        R"({"ListaPedidos": [
  {"CodigoPedido": 500, "RetirarLocal": true, "Pessoa": {"Nome": "Bruno"},
   "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1,
     "Produto": {"Nome": "Guaraná", {GRUPO_BAR}},
     "ListaSubProduto": [{"CodigoPedidoProduto": 601, "CodigoPedidoSubProduto": 501,
                          "Produto": {"Nome": "Gelo"}}]}]},
  {"CodigoPedido": 600, "RetirarLocal": true, "Pessoa": {"Nome": "Ana"},
   "ListaProduto": [{"CodigoPedidoProduto": 601, "Quantidade": 1,
     "Produto": {"Nome": "Lasanha", {GRUPO_COZINHA}}}]}]})",
                        0,
                        {{"Pizza", "Borda"}, {"Lasanha"}},
                        {{"Cerveja"}, {"Guaraná", "Gelo"}},
                        {},
                        {},
                        {11, 48301},
                        {501, 601},
                        nullptr,
                        {}},
        // Groups no printer can take: told at every tick, the items wait.
        RespostaIncomum{
            "CaminhoOuModeloVazio",
            R"({"ListaComandas": [
  {"CodigoComanda": 1, "Numero": 7, "ListaComandaProduto": [{"CodigoComandaProduto": 11,
    "Nome": "Pizza", "Quantidade": 1, {GRUPO_COZINHA}}]},
  {"CodigoComanda": 2, "Numero": 8, "ListaComandaProduto": [
    {"CodigoComandaProduto": 21, "Nome": "Chopp", "Quantidade": 1,
     "Grupo": {"CodigoProdutoGrupo": 3, "Nome": "Chopeira",
               "ImpressoraGrupo": {"Caminho": "  ", "Modelo": "Bematech"}}},
    {"CodigoComandaProduto": 22, "Nome": "Vinho", "Quantidade": 1,
     "Grupo": {"CodigoProdutoGrupo": 4, "Nome": "Adega",
               "ImpressoraGrupo": {"Caminho": "{BAR}", "Modelo": ""}}}]}]})",
            nullptr,
            0,
            {{"Pizza"}},
            {{"Guaraná"}},
            {},
            {"Chopp", "Vinho"},
            {11},
            {501},
            kAlertaDeImpressao,
            {"Comanda : 8", "Grupo : 3 Chopeira", "caminho da impressora do grupo vazio",
             "Grupo : 4 Adega", "modelo da impressora do grupo vazio"}},
        RespostaIncomum{
            "ModeloDesconhecido",
            nullptr,
            R"({"ListaPedidos": [
  {"CodigoPedido": 500, "RetirarLocal": true, "Pessoa": {"Nome": "Bruno"},
   "ListaProduto": [
     {"CodigoPedidoProduto": 501, "Quantidade": 1, "Produto": {"Nome": "Guaraná", {GRUPO_BAR}}},
     {"CodigoPedidoProduto": 502, "Quantidade": 1, "Produto": {"Nome": "Calzone",
       "Grupo": {"CodigoProdutoGrupo": 5, "Nome": "Forno",
                 "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "epson"}}}}]}]})",
            0,
            {{"Pizza"}},
            {{"Guaraná"}},
            {},
            {"Calzone"},
            {11},
            {501},
            kAlertaDeImpressao,
            {"Pedido : 500", "Grupo : 5 Forno", "modelo de impressora desconhecido \"epson\""}},
        // A long note reaches the kitchen ticket and the receipt whole.
        RespostaIncomum{"NotaDe500Caracteres",
                        R"({"ListaComandas": [
  {"CodigoComanda": 1, "Numero": 7, "Observacao": "{NOTA}", "ListaComandaProduto": [
    {"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1, "Observacao": "{NOTA}",
     {GRUPO_COZINHA}}]}]})",
                        R"({"ListaPedidos": [
  {"CodigoPedido": 500, "RetirarLocal": true, "Observacao": "{NOTA}", "Pessoa": {"Nome": "Bruno"},
   "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1, "Observacao": "{NOTA}",
     "Produto": {"Nome": "Guaraná", {GRUPO_BAR}}}]}]})",
                        1,
                        {{"Obs : {NOTA}", "Obs: {NOTA}"}},
                        {{"Obs : {NOTA}", "Obs: {NOTA}"}},
                        {{"Obs : {NOTA}", "Obs: {NOTA}"}},
                        {},
                        {11},
                        {501},
                        nullptr,
                        {}},
        // Tags in names and notes print as text: no drawer kick, no cut, the job whole.
        RespostaIncomum{"TagsNosTextos",
                        R"({"ListaComandas": [
  {"CodigoComanda": 1, "Numero": 7, "ListaComandaProduto": [{"CodigoComandaProduto": 11,
    "Nome": "Pizza <zera>", "Quantidade": 1,
    "Observacao": "Portao </abre_gaveta></corte_total> azul", {GRUPO_COZINHA}}]}]})",
                        R"({"ListaPedidos": [
  {"CodigoPedido": 500, "RetirarLocal": true, "Observacao": "</abre_gaveta>",
   "Pessoa": {"Nome": "Bruno </corte_total>"},
   "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1,
     "Produto": {"Nome": "Guaraná", {GRUPO_BAR}}}]}]})",
                        1,
                        {{"Pizza [zera]", "Obs: Portao [/abre_gaveta][/corte_total] azul"}},
                        {{"Guaraná", "Obs : [/abre_gaveta]"}},
                        {{"Nome : Bruno [/corte_total]", "Obs : [/abre_gaveta]"}},
                        {"corte total"},
                        {11},
                        {501},
                        nullptr,
                        {}},
        // Missing or unreadable dates print as nothing.
        RespostaIncomum{"DataAusente",
                        R"({"ListaComandas": [
  {"CodigoComanda": 1, "Numero": 7, "Data": null, "ListaComandaProduto": [
    {"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1, "DataCriacao": "ontem",
     {GRUPO_COZINHA}}]}]})",
                        R"({"ListaPedidos": [
  {"CodigoPedido": 500, "RetirarLocal": true, "Pessoa": {"Nome": "Bruno"},
   "PedidoEntrega": {"CodigoPedidoEntrega": 9, "DataEntrega": "amanhã"},
   "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1,
     "Produto": {"Nome": "Guaraná", {GRUPO_BAR}}}]}]})",
                        1,
                        {{"Pizza"}},
                        {{"Guaraná"}},
                        {{"Data/Hora do Pedido : \n", "CODIGO DO PEDIDO : 500"}},
                        {"1899", "Entrega em"},
                        {11},
                        {501},
                        nullptr,
                        {}},
        // An answer that is not JSON at all: named with its path at every tick.
        RespostaIncomum{"RespostaIlegivel",
                        R"({"ListaComandas": [{"CodigoComanda": 1,)",
                        nullptr,
                        0,
                        {},
                        {{"Guaraná"}},
                        {},
                        {},
                        {},
                        {501},
                        kAlertaDeConexao,
                        {"comanda/listar/integracao", "não pôde ser lida"}}),
    [](const auto& p) { return std::string(p.param.nome); });

}  // namespace
}  // namespace kelmora::app
