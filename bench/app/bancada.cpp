/*
 * Builds the world the benches run in and the data they feed it. A Bancada copies in an optional
 * store file, starts the program's environment and controller against an in-process simulator, and
 * saves working settings, so a caller gets a bench ready to tick. The JSON builders paste text
 * together and parse it once at the end, and their results are listed at the simulator for a later
 * tick to pick up. ArquivoComHistorico fills a store by plain SQL, and ComandasDoHistorico must
 * produce the same codes and values as that SQL, so the two change together.
 */
#include "bancada.h"

#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/activity_log.h"
#include "store/banco_local.h"
#include "store/conexao_sqlite.h"

namespace kelmora::bench {

namespace {

// BancoLocal wants a log to write to; this one drops every entry, so preparing a history store
// leaves no activity log behind.
class LogNulo final : public platform::ActivityLog {
 public:
  void RegistrarLog(std::string_view, std::string_view, std::string_view) noexcept override {}
};

// The JSON of a product group with its printer.
std::string Grupo(int codigo, const std::string& nome, const std::string& caminho,
                  const std::string& modelo) {
  // The values go in without JSON escaping, so a name, path or model holding a quote or a
  // backslash would break the text that Json later parses.
  return R"({"CodigoProdutoGrupo": )" + std::to_string(codigo) + R"(, "Nome": ")" + nome +
         R"(", "ImpressoraGrupo": {"Caminho": ")" + caminho + R"(", "Modelo": ")" + modelo +
         R"("}})";
}

api::JsonValue Json(const std::string& texto) {
  auto valor = api::LerJson(texto);
  // Quotes at most the first 200 bytes, since a list of a hundred comandas would otherwise fill
  // the error message.
  if (!valor) throw std::runtime_error("not JSON: " + texto.substr(0, 200));
  return std::move(*valor);
}

// Takes the number right after the first "trabalhos=" in the printer's answer: 10 is the length of
// that key, and stoi stops at the first character that is not a digit. A missing key throws, so an
// odd answer is not counted as zero jobs.
int TrabalhosDe(testing::ImpressoraVirtual& impressora) {
  const std::string info = impressora.Comando("info");
  const auto pos = info.find("trabalhos=");
  if (pos == std::string::npos) throw std::runtime_error("printer info without jobs: " + info);
  return std::stoi(info.substr(pos + 10));
}

// A folder that lasts as long as the process.
struct PastaDoProcesso {
  testing::TempDir dir;
};

}  // namespace

TresImpressoras::TresImpressoras(const std::filesystem::path& pasta)
    : cozinha_(pasta / "cozinha", {"--protocolo", "epson"}),
      bar_(pasta / "bar", {"--protocolo", "bematech"}),
      sobremesa_(pasta / "sobremesa", {"--protocolo", "daruma"}) {}

int TresImpressoras::Trabalhos(int porImpressora) {
  int total = 0;
  for (testing::ImpressoraVirtual* impressora : {&cozinha_, &bar_, &sobremesa_}) {
    // The printers are waited for one after the other, and the outcome of each wait is not looked
    // at. After a timeout the jobs written so far are still added, so a caller that needs an exact
    // count compares the total itself. Jobs beyond `porImpressora` count too: 3, 1 and 1 give 5
    // for a wait of 1.
    impressora->Aguardar("trabalhos", porImpressora);
    total += TrabalhosDe(*impressora);
  }
  return total;
}

api::JsonValue ComandasNovas(int quantas, const TresImpressoras& impressoras,
                             const ItensDaComanda& itens) {
  const std::string cozinha = Grupo(1, "Cozinha", impressoras.Cozinha(), "Epson");
  const std::string bar = Grupo(2, "Bar", impressoras.Bar(), "Bematech");
  const std::string sobremesa = Grupo(3, "Sobremesa", impressoras.Sobremesa(), "Daruma");
  std::vector<std::string> produtos;
  // The kitchen count is cumulative: 2 adds both the pizza and the filé, and 0 neither. With every
  // item switched off, the comandas are still made, with an empty product list.
  if (itens.cozinha >= 1) {
    produtos.push_back(
        R"({"CodigoProduto": 12, "Nome": "Pizza Calabresa", "Quantidade": 1, "ValorTotal": 52.9,
       "Grupo": )" +
        cozinha +
        R"(, "ListaSubProduto": [{"Nome": "Borda recheada", "Quantidade": 1,
                                   "ValorUnitario": 8, "CodigoProduto": 200, "Medida": "UN"}]})");
  }
  if (itens.cozinha >= 2) {
    produtos.push_back(
        R"({"CodigoProduto": 14, "Nome": "Filé à parmegiana", "Quantidade": 0.5, "ValorTotal": 44.9,
       "Observacao": "sem cebola, bem passado", "Grupo": )" +
        cozinha + "}");
  }
  if (itens.bar) {
    produtos.push_back(
        R"({"CodigoProduto": 30, "Nome": "Coca-Cola 2L", "Quantidade": 2, "ValorTotal": 25.8,
       "Grupo": )" +
        bar + "}");
  }
  if (itens.sobremesa) {
    produtos.push_back(
        R"({"CodigoProduto": 41, "Nome": "Pudim de leite", "Quantidade": 1, "ValorTotal": 12,
       "Grupo": )" +
        sobremesa + "}");
  }
  std::string lista = "[";
  // The product texts are the same for each comanda, so they are built once above and only joined
  // here. Tables run from 1 to 40 and start over: i = 39 is "Mesa 40", i = 40 is "Mesa 1". A count
  // of zero gives "[]".
  for (int i = 0; i < quantas; ++i) {
    if (i > 0) lista += ",";
    lista += R"({"Observacao": "Mesa )" + std::to_string(i % 40 + 1) +
             R"(", "CodigoUsuario": 3, "ListaComandaProduto": [)";
    for (std::size_t p = 0; p < produtos.size(); ++p)
      lista += (p > 0 ? "," : "") + produtos[p];
    lista += "]}";
  }
  return Json(lista + "]");
}

api::JsonValue PedidosNovos(int quantos, const TresImpressoras& impressoras) {
  const std::string cozinha = Grupo(1, "Cozinha", impressoras.Cozinha(), "Epson");
  std::string lista = "[";
  for (int i = 0; i < quantos; ++i) {
    if (i > 0) lista += ",";
    // The amounts agree with each other: 52.9 for the pizza and 8 for its add-on make the item
    // total of 60.9, and 7 of freight makes 67.9.
    lista += R"({"ValorTotal": 67.9, "ValorFrete": 7, "Observacao": "Interfone 12",
      "Pessoa": {"Nome": "Ana Souza", "ListaTelefone": [{"Numero": "41999990000"}],
                 "Endereco": {"Logradouro": "Rua das Flores", "Numero": "120",
                              "Bairro": "Centro", "Cidade": "Curitiba", "Uf": "PR"}},
      "ListaProduto": [{"Quantidade": 1, "ValorUnitario": 52.9, "Total": 60.9,
        "Produto": {"CodigoProduto": 12, "Nome": "Pizza Grande", "UnidadeMedida": {"Sigla": "UN"},
                    "Grupo": )" +
             cozinha + R"(},
        "ListaSubProduto": [{"Quantidade": 1, "ValorUnitario": 8, "Total": 8,
          "Produto": {"CodigoProduto": 200, "Nome": "Borda recheada"}}]}]})";
  }
  return Json(lista + "]");
}

// Members are built in the header's order, whatever the order written here. The environment and
// the controller are left empty at this stage, because the history file has to be in place before
// either exists.
Bancada::Bancada(const std::filesystem::path& historico, bool https)
    : raiz_(dir_.Raiz()),
      saida_(dir_.Caminho() / "saida.txt"),
      console_(saida_),
      impressoras_(dir_.Caminho()),
      sim_(https) {
  if (!historico.empty()) {
    // copy_file does not create the target's folder, and by default it throws when the target
    // already exists. Hence the folder comes first, and the copy runs before anything could have
    // made a store at that path.
    std::filesystem::create_directories(raiz_.PastaPrograma());
    std::filesystem::copy_file(historico, raiz_.ArquivoBanco());
  }
  ambiente_ = std::make_unique<app::AmbienteDoPrograma>(raiz_);
  controlador_ = std::make_unique<app::Controlador>(
      ambiente_->Dependencias(console_),
      app::OpcoesDoControlador{sim_->UrlBase(), sim_.ArquivoCA(), std::nullopt});
  controlador_->Consulta().AbrirSistema();
  controlador_->Consulta().VerificarDadosIniciais();

  store::Configuracao c;
  c.Usuario = "loja";
  c.Senha = "s3gr3do";
  c.Email = "loja@kelmora.test";
  c.AgruparPorGrupo = true;
  c.Via = 1;
  c.Modelo = "Bematech";
  // The settings' printer is the bar's, and `Modelo` above has to match the protocol that printer
  // was started with.
  c.Impressora = impressoras_.Bar();
  const auto resultado = controlador_->Configuracoes().Salvar(c);
  // Salvar reports a refusal in its result; throwing here keeps a bench from measuring a
  // controller without settings.
  if (!resultado.salvo) throw std::runtime_error("settings not saved: " + resultado.mensagem);
}

Bancada::~Bancada() {
  // The controller goes first, while the simulator it talks to and the console and environment it
  // was given still exist. Only then is the simulator stopped.
  controlador_.reset();
  sim_->Parar();
}

void Bancada::NovasComandas(int quantas, const ItensDaComanda& itens) {
  sim_->Estado().AdicionarComandas(ComandasNovas(quantas, impressoras_, itens));
}

std::string Bancada::Saida() const {
  // Opens the file afresh and reads it from the start, so each call returns the whole output, not
  // just what is new. Callers wanting one phase's lines compare two readings.
  std::ifstream arquivo(dir_.Caminho() / "saida.txt", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
}

const std::filesystem::path& ArquivoComHistorico(int comandas, int pedidos) {
  static PastaDoProcesso pasta;
  static std::map<std::pair<int, int>, std::filesystem::path> feitos;
  // The lookup inserts an empty path for a new size, and a non-empty path means the file is
  // finished. References into a std::map survive later insertions, so the one returned stays valid
  // for other sizes too. The file is shared by all callers of that size: work on a copy, as
  // Bancada does.
  auto& arquivo = feitos[{comandas, pedidos}];
  if (!arquivo.empty()) return arquivo;

  const auto raiz = platform::DataRoot::Resolver(
      pasta.dir.Caminho() / (std::to_string(comandas) + "-" + std::to_string(pedidos)));
  LogNulo log;
  {
    // A store as the first start makes it: tables and indexes.
    store::BancoLocal banco(raiz, log);
    // Connecting creates the store, and disconnecting releases it before the bulk load below opens
    // the same file as an existing one.
    banco.ConectarBanco();
    banco.Desconectar();
  }
  store::ConexaoSqlite conexao(raiz.ArquivoBanco(), store::ConexaoSqlite::Modo::AbrirExistente);
  // Prefixes a statement with a table n holding i = 0 to n - 1: ate(3) yields 0, 1, 2. The first
  // row does not depend on the limit, so ate(0) would still yield one; the `> 0` checks below
  // prevent that.
  const auto ate = [](int n) {
    return "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(n) + " - 1) ";
  };
  std::string sql = "BEGIN;";
  if (comandas > 0) {
    // Comanda c has items c*10 .. c*10+4, each with the add-on of code item + 5.
    sql += ate(comandas) +
           "INSERT INTO COMANDA (CODIGOCOMANDA, NUMERO, OBSERVACAO, DATA, BAIXADO, "
           "CODIGOUSUARIO) SELECT i + 1, (i + 1) % 500 + 1, 'Mesa ' || (i % 40 + 1), "
           "'2025-06-01 12:00:00', 1, 3 FROM n;" +
           ate(comandas * 5) +
           "INSERT INTO COMANDAPRODUTO (CODIGOCOMANDA, NUMERO, CODIGOCOMANDAPRODUTO, "
           "CODIGOPRODUTO, QUANTIDADE, NOMEPRODUTO, VALORUNITARIO, VALORTOTAL, BAIXADO, "
           "OBSERVACAO, DATACRIACAO, CODIGOPRODUTOGRUPO, CODIGOREFERENCIA, NOME, CAMINHO, MODELO, "
           "IMPRESSO) SELECT i / 5 + 1, (i / 5 + 1) % 500 + 1, (i / 5 + 1) * 10 + i % 5, 12, 1, "
           "'Pizza Calabresa', 52.9, 52.9, 0, 'sem cebola', '2025-06-01 12:00:00', 1, '', "
           "'Cozinha', 'TCP:127.0.0.1:9100', 'Epson', 1 FROM n;" +
           ate(comandas * 5) +
           "INSERT INTO COMANDASUBPRODUTO (CODIGOCOMANDA, NUMERO, CODIGOCOMANDAPRODUTO, "
           "CODIGOCOMANDASUBPRODUTO, QUANTIDADE, VALORUNITARIO, VALORADICIONAL, VALOR, TOTAL, "
           "OBSERVACAO, CODIGOPRODUTO, NOME, UNIDADEMEDIDA) SELECT i / 5 + 1, "
           "(i / 5 + 1) % 500 + 1, (i / 5 + 1) * 10 + i % 5, (i / 5 + 1) * 10 + i % 5 + 5, 1, 8, "
           "8, 8, 0, '', 200, 'Borda recheada', 'UN' FROM n;";
  }
  if (pedidos > 0) {
    // The order total of 271.5 is five items at 52.9 plus 7 of freight.
    sql += ate(pedidos) +
           "INSERT INTO PEDIDO (CODIGOPEDIDO, CODIGOPEDIDOIFOOD, DATA, OBSERVACAO, RETIRARLOCAL, "
           "VALORTOTAL, VALORFRETE, VALORDESCONTO, VALORTROCO, TROCO, NOME, CPFCNPJ, RGIE, "
           "LOGRADOURO, NUMERO, BAIRRO, CIDADE, UF, CEP, TELEFONE, CODIGOPEDIDOENTREGA, "
           "DATAENTREGA, QRCODE, CODIGOPEDIDOFORMAPAGAMENTO, VALOR, PREPAGO, DESCONTOENTREGA, "
           "CODIGOTRANSACAO, FORMAPAGAMENTONOME, IMPRESSO) SELECT i + 1, 0, "
           "'2025-06-01 12:00:00', '', 0, 271.5, 7, 0, 0, 0, 'Ana', '', '', 'Rua das Flores', "
           "'120', 'Centro', 'Curitiba', 'PR', '80000-000', '41999990000', 0, "
           "'2025-06-01 12:40:00', '', 1, 271.5, 0, 0, '', 'Dinheiro', 1 FROM n;" +
           ate(pedidos * 5) +
           "INSERT INTO PEDIDOPRODUTO (CODIGOPEDIDO, CODIGOPEDIDOPRODUTO, QUANTIDADE, "
           "VALORUNITARIO, VALORADICIONAL, VALOR, TOTAL, OBSERVACAO, CODIGOPRODUTO, NOME, "
           "UNIDADEMEDIDA, CODIGOPRODUTOGRUPO, GRUPONOME, CAMINHO, MODELO, IMPRESSO) SELECT "
           "i / 5 + 1, (i / 5 + 1) * 10 + i % 5, 1, 52.9, 0, 52.9, 52.9, '', 12, 'Pizza Grande', "
           "'UN', 1, 'Cozinha', 'TCP:127.0.0.1:9100', 'Epson', 1 FROM n;" +
           ate(pedidos * 5) +
           "INSERT INTO PEDIDOSUBPRODUTO (CODIGOPEDIDO, CODIGOPEDIDOPRODUTO, "
           "CODIGOPEDIDOSUBPRODUTO, QUANTIDADE, VALORUNITARIO, VALORADICIONAL, VALOR, TOTAL, "
           "OBSERVACAO, CODIGOPRODUTO, NOME, UNIDADEMEDIDA) SELECT i / 5 + 1, "
           "(i / 5 + 1) * 10 + i % 5 + 5, (i / 5 + 1) * 10 + i % 5, 1, 8, 8, 8, 8, '', 200, "
           "'Borda recheada', 'UN' FROM n;";
  }
  // One transaction holds the whole load, so a failing statement leaves no partly committed
  // history.
  conexao.Executar(sql + "COMMIT;");
  // Set only after the commit: if anything above throws, the entry stays empty and no unfinished
  // file is handed out.
  arquivo = raiz.ArquivoBanco();
  return arquivo;
}

api::JsonValue ComandasDoHistorico(int quantas) {
  const std::string cozinha = Grupo(1, "Cozinha", "TCP:127.0.0.1:9100", "Epson");
  std::string lista = "[";
  for (int c = 1; c <= quantas; ++c) {
    if (c > 1) lista += ",";
    // Number and table follow the SQL's formulas with i = c - 1: comanda 500 gets number 1 and
    // "Mesa 20" in both places.
    lista += R"({"CodigoComanda": )" + std::to_string(c) + R"(, "Numero": )" +
             std::to_string(c % 500 + 1) + R"(, "Observacao": "Mesa )" +
             std::to_string((c - 1) % 40 + 1) +
             R"(", "CodigoUsuario": 3, "ListaComandaProduto": [)";
    // Five matches the `comandas * 5` rows of the SQL, and `item` and `item + 5` repeat its codes:
    // for c = 2 and i = 2, item 22 with add-on 27.
    for (int i = 0; i < 5; ++i) {
      const int item = c * 10 + i;
      if (i > 0) lista += ",";
      lista += R"({"CodigoComandaProduto": )" + std::to_string(item) +
               R"(, "CodigoProduto": 12, "Nome": "Pizza Calabresa", "Quantidade": 1,
        "ValorTotal": 52.9, "Observacao": "sem cebola", "Grupo": )" +
               cozinha + R"(, "ListaSubProduto": [{"CodigoComandaProduto": )" +
               std::to_string(item + 5) +
               R"(, "Nome": "Borda recheada", "Quantidade": 1, "ValorUnitario": 8,
        "CodigoProduto": 200, "Medida": "UN"}]})";
    }
    lista += "]}";
  }
  return Json(lista + "]");
}

}  // namespace kelmora::bench
