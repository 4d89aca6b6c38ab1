/*
 * Runs the operator's commands as separate processes on a data folder that a controller inside the
 * test has already configured and polled once. Every command is judged by its exit status and a
 * piece of its output, and the sum of them by the jobs counted at the printers and the requests
 * the simulator received. The cases share one store and run in order, so each sees what the
 * earlier ones changed. The second test covers the refusals: a folder never configured, and
 * commands that may not run beside an open controller.
 */
#include <gtest/gtest.h>

#include "harness/child_process.h"
#include "operator_fixture.h"

namespace kelmora::app {
namespace {

using testing::Estrada;

// The shop of the road tests, configured and polled once by a controller in the test, and the
// program run as a technician would on the same data folder.
class ComandosDoOperador : public ::testing::Test {
 public:
  // The cycle has to run before any command: it fills the store with the comandas and pedidos that
  // the commands list and reprint.
  ComandosDoOperador() : e(testing::CenarioDaLoja) {
    e.Configurar(e.Configuracao(false, 1));
    e.Controlador().Consulta().ExecutarCiclo();
  }

  std::vector<std::string> Argumentos(const std::vector<std::string>& comando) {
    std::vector<std::string> argumentos = {KELMORA_PROGRAM};
    argumentos.insert(argumentos.end(), comando.begin(), comando.end());
    for (const std::string& a :
         {std::string("--data-dir"), e.raiz.Raiz().string(), std::string("--api-url"),
          e.sim->UrlBase(), std::string("--ca-file"), e.sim.ArquivoCA()}) {
      argumentos.push_back(a);
    }
    return argumentos;
  }
  // Runs the program with `entrada` on its standard input; standard error joins the output.
  testing::Execucao Rodar(const std::vector<std::string>& comando, const std::string& entrada) {
    // `entrada` is the format string of printf, which turns a backslash followed by n into a line
    // break; that is why the cases write "\\n". A percent sign in it would be read as a
    // conversion.
    std::string linha = "printf '" + entrada + "' | ";
    for (const std::string& a : Argumentos(comando))
      linha += "'" + a + "' ";
    return testing::Executar({"/bin/sh", "-c", linha + "2>&1"});
  }

  Estrada e;
};

struct Caso {
  std::vector<std::string> comando;
  int status;
  std::string contem;  // "{COZINHA}" and "{RECIBOS}" stand for the printers' ports
  std::string entrada = "";
};

// The order of the table matters: the reprints need the rows that limpar-tabelas deletes near the
// end, and the last case shows that the deletion took effect. An empty answer to limpar-tabelas
// deletes nothing and exits with 1; "sim" goes through.
TEST_F(ComandosDoOperador, EachActionPrintsWhatItDidAndExitsWithItsStatus) {
  const int cozinha = Estrada::Trabalhos(e.cozinha);
  const int bar = Estrada::Trabalhos(e.bar);
  // Waits for the two receipts of the first cycle, so that they cannot arrive later and blur the
  // final count.
  ASSERT_EQ(e.recibos.Aguardar("trabalhos", 2).rfind("ok", 0), 0u);
  // Forgets the requests of the set-up, so that the reports checked at the end come from the
  // commands alone.
  e->LimparRequisicoes();

  const std::vector<Caso> casos = {
      {{"comandas-impressas"}, 0, "Comandas guardadas: 2\nCodigoComanda\tNumero\tDATA\t"},
      {{"comandas-impressas", "1"}, 0, "\n11\t1\tPizza\t\t{COZINHA}\tEpson\t"},
      {{"pedidos-impressos", "500"}, 0, "\n503\t1\tSorvete\t"},
      {{"comandas-impressas", "99"}, 1, "Não há comanda 99 no banco local."},
      {{"comandas-impressas", "x"}, 2, "Código de comanda inválido: x"},
      {{"reimprimir-comanda", "1", "--itens", "13,11"},
       0,
       "Reimpressão da comanda 1: 2 de 2 ticket(s) impresso(s)."},
      {{"reimprimir-comanda", "1", "--itens", "12,99"},
       1,
       "O item 99 não é um item com impressora da comanda 1"},
      {{"reimprimir-comanda"}, 2, "faltam argumentos"},
      {{"reimprimir-comanda", "1", "--itens", ""}, 2, "--itens precisa de ao menos um código"},
      {{"reimprimir-pedido", "500", "--itens", "502"},
       0,
       "Reimpressão do pedido 500: 1 de 1 ticket(s) impresso(s)."},
      {{"reimprimir-recibo", "600"}, 0, "Comprovante do pedido 600 reimpresso na impressora"},
      {{"testar-impressora"},
       0,
       "[Teste de Impressão] Verifique se saiu a impressão na impressora : {RECIBOS}"},
      {{"testar-impressora", "--grupo", "2"}, 1, "o modelo \"Daruma\" não é"},
      {{"testar-impressora", "--grupo", "9"}, 1, "o KelmoraPDV não lista o grupo 9"},
      {{"ignorar-pendentes", "mesas"}, 2, "escolha comandas ou pedidos"},
      // The half-configured item was still pending.
      {{"ignorar-pendentes", "comandas"}, 0, "1 item(ns) pendente(s) de comandas marcado(s)"},
      {{"ignorar-pendentes", "pedidos"}, 0, "Nenhum item pendente de pedidos."},
      {{"limpar-tabelas"}, 1, "Nada foi excluído.", "\\n"},
      {{"limpar-tabelas"}, 0, "Excluídos os registros de COMANDA", "sim\\n"},
      {{"pedidos-impressos"}, 0, "Pedidos guardados: 0\n"},
  };
  for (const Caso& caso : casos) {
    const std::string contem = testing::Substituir(
        caso.contem, {{"{COZINHA}", e.cozinha.PortaTcp()}, {"{RECIBOS}", e.recibos.PortaTcp()}});
    const auto r = Rodar(caso.comando, caso.entrada);
    const std::string nome = ::testing::PrintToString(caso.comando);
    EXPECT_EQ(r.status, caso.status) << nome << "\n" << r.saida;
    EXPECT_NE(r.saida.find(contem), std::string::npos) << nome << "\n" << r.saida;
  }

  // Two kitchen tickets and one bar ticket reprinted, a receipt and a test page; the only
  // report is the discarded comanda item.
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), cozinha + 2);
  // Kitchen and bar gain three tickets in all: two from comanda 1 and one from pedido 500. The
  // refused request for items 12 and 99 therefore printed nothing on either, although only 99 was
  // wrong.
  EXPECT_EQ(Estrada::Trabalhos(e.bar), bar + 1);
  // Two receipts from the first cycle, one reprinted receipt and one test page.
  EXPECT_EQ(Estrada::Trabalhos(e.recibos), 4);
  std::vector<std::string> relatos;
  for (const auto& r : e->Requisicoes()) {
    // Reading requests are left out. A fresh login would show up here, being a POST, so the list
    // also proves that the commands did not log in again.
    if (r.metodo != "GET") relatos.push_back(r.caminho + " " + r.corpo);
  }
  EXPECT_EQ(relatos,
            (std::vector<std::string>{R"(comanda/integrar [{"CodigoComandaProduto":"15"}])"}));
}

TEST_F(ComandosDoOperador, RefusesWhatNeedsAConfiguredStoreOrAStoppedController) {
  testing::TempDir vazia;
  const auto semLoja = testing::Executar(
      {KELMORA_PROGRAM, "--data-dir", vazia.Caminho().string(), "comandas-impressas"});
  EXPECT_EQ(semLoja.status, 3);
  // Being refused must not create the program's folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists(vazia.Caminho() / "ControleImpressaoKelmoraPDV"));

  std::vector<std::string> headless = Argumentos({"--headless", "--intervalo", "3600"});
  testing::ProcessoFilho controlador(headless);
  // The refusals below depend on the controller being open, so the test waits for its first line.
  ASSERT_TRUE(controlador.AguardarLinha("Controlador Impressão", std::chrono::seconds(30)));
  for (const char* comando : {"limpar-tabelas", "ignorar-pendentes"}) {
    // --sim goes to limpar-tabelas and "comandas" to ignorar-pendentes, so that neither is refused
    // for a missing confirmation or argument. Status 1 has other causes too, hence the check of
    // the message.
    const auto r = Rodar({comando, comando[0] == 'l' ? "--sim" : "comandas"}, "");
    EXPECT_EQ(r.status, 1) << r.saida;
    EXPECT_NE(r.saida.find("o controlador está em execução"), std::string::npos) << r.saida;
  }
  // Reprints and lists run beside it.
  EXPECT_EQ(Rodar({"comandas-impressas"}, "").status, 0);
  EXPECT_EQ(controlador.Encerrar(), 0);
  // Both comandas are still stored, so the refused limpar-tabelas deleted nothing before it gave
  // up.
  EXPECT_EQ(testing::Codigos(e.Controlador().Estado().banco, "select count(*) from COMANDA"),
            (std::vector<int>{2}));
}

}  // namespace
}  // namespace kelmora::app
