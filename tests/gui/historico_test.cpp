#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "bancada_da_janela.h"
#include "gui/vistas_de_comandas.h"
#include "loja_na_janela.h"

namespace kelmora::testing {
namespace {

using gui::ModeloDaGrade;
using gui::VistaDeHistorico;

QStringList Cabecalhos(const QAbstractItemModel& modelo) {
  QStringList nomes;
  for (int i = 0; i < modelo.columnCount(); ++i)
    nomes << modelo.headerData(i, Qt::Horizontal).toString();
  return nomes;
}

// The grids of the two printed histories: their columns, their cells as the engine copied
// them, the two row colours, the mark pictures, and the hook of "Visualizar".
struct Grades {
  const char* nome;
  const char* botao;
  app::Vista vista;
  QStringList lista;          // the list's captions
  QStringList itens;          // the item grid's captions
  QString primeiraCelula;     // the list's row 0, column 0 (highest code first)
  int colunaLogica;           // a flag of the list, read as "Sim" or "Não"
  QStringList nomesDosItens;  // the item names of the list's row 1, in the grid's order
  int colunaDoNome;
  const char* letra;  // the ticket type the preview hook gets
};

void PrintTo(const Grades& g, std::ostream* os) {
  *os << g.nome;
}

class GradesDoHistorico : public ::testing::TestWithParam<Grades> {};

TEST_P(GradesDoHistorico, ShowTheColumnsAlternatingColoursAndMarksOfTheSelectedRow) {
  const Grades& caso = GetParam();
  LojaNaJanela loja;
  loja.Clicar(caso.botao);
  VistaDeHistorico* vista = loja.b.janela->Vistas().Historico(caso.vista);
  ASSERT_NE(vista, nullptr);
  const ModeloDaGrade& lista = vista->ModeloDaLista();
  const ModeloDaGrade& itens = vista->ModeloDosItens();
  EXPECT_EQ(Cabecalhos(lista), caso.lista);
  EXPECT_EQ(Cabecalhos(itens), caso.itens);
  ASSERT_EQ(lista.rowCount(), 2);
  EXPECT_EQ(lista.index(0, 0).data().toString(), caso.primeiraCelula);
  EXPECT_EQ(vista->GradeDaLista()->currentIndex().row(), 0);
  for (int linha = 0; linha < lista.rowCount(); ++linha) {
    const QString flag = lista.index(linha, caso.colunaLogica).data().toString();
    EXPECT_TRUE(flag == QStringLiteral("Sim") || flag == QStringLiteral("Não"))
        << flag.toStdString();
  }

  // Moving to the second row loads its items, every one marked.
  loja.ClicarCelula(vista->GradeDaLista(), 1, 2);
  QStringList nomes;
  for (int i = 0; i < itens.rowCount(); ++i)
    nomes << itens.index(i, caso.colunaDoNome).data().toString();
  EXPECT_EQ(nomes, caso.nomesDosItens);
  EXPECT_EQ(itens.Copia().marcas, std::vector<bool>(caso.nomesDosItens.size(), true));
  for (const ModeloDaGrade* modelo : {&lista, &itens}) {
    EXPECT_EQ(modelo->index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
              ModeloDaGrade::CorPar());
    EXPECT_EQ(modelo->index(1, 1).data(Qt::BackgroundRole).value<QColor>(),
              ModeloDaGrade::CorImpar());
  }
  EXPECT_NE(ModeloDaGrade::CorPar(), ModeloDaGrade::CorImpar());
  // The mark column shows a picture and no text.
  EXPECT_EQ(itens.ColunaDaMarca(), 0);
  EXPECT_TRUE(itens.index(0, 0).data().toString().isEmpty());
  EXPECT_EQ(itens.index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(),
            ModeloDaGrade::FiguraMarcada().toImage());
  EXPECT_NE(ModeloDaGrade::FiguraMarcada().toImage(), ModeloDaGrade::FiguraDesmarcada().toImage());
  // Only the mark column's cells are drawn as marks; the others show their text.
  EXPECT_TRUE(itens.index(0, 0).data(ModeloDaGrade::kPapelDaMarca).toBool());
  for (int coluna = 1; coluna < itens.columnCount(); ++coluna) {
    EXPECT_FALSE(itens.index(0, coluna).data(ModeloDaGrade::kPapelDaMarca).isValid()) << coluna;
  }

  // "Visualizar" opens the ticket preview; a hook given instead gets the kind and the list's
  // current row.
  EXPECT_TRUE(vista->BotaoVisualizar()->isEnabled());
  std::string letra;
  std::size_t linha = 99;
  std::vector<bool> recibos;
  vista->DefinirVisualizacao([&](const dispatch::TipoDeTicket& tipo, std::size_t l, bool recibo) {
    letra = tipo.letra;
    linha = l;
    recibos.push_back(recibo);
  });
  vista->BotaoVisualizar()->click();
  EXPECT_EQ(letra, caso.letra);
  EXPECT_EQ(linha, 1u);
  // The orders' history also previews the receipt.
  EXPECT_EQ(vista->BotaoVisualizarRecibo() != nullptr, vista->BotaoRecibo() != nullptr);
  if (vista->BotaoVisualizarRecibo() != nullptr) {
    EXPECT_TRUE(vista->BotaoVisualizarRecibo()->isEnabled());
    vista->BotaoVisualizarRecibo()->click();
  }
  const std::vector<bool> esperados =
      vista->BotaoRecibo() != nullptr ? std::vector<bool>{false, true} : std::vector<bool>{false};
  EXPECT_EQ(recibos, esperados);
}

// The order list starts with what the operator looks for: number, time, customer, total and
// pick-up; every other field follows, each with a caption in words.
const QStringList kColunasDosPedidos = {"Nº Pedido",
                                        "Data",
                                        "Cliente",
                                        "Total",
                                        "Retirar no Local",
                                        "Nº iFood",
                                        "Observação",
                                        "Frete",
                                        "Desconto",
                                        "Troco para",
                                        "Troco",
                                        "CPF/CNPJ",
                                        "RG/IE",
                                        "Endereço",
                                        "Número",
                                        "Bairro",
                                        "Cidade",
                                        "UF",
                                        "CEP",
                                        "Telefone",
                                        "Cód. Entrega",
                                        "Entrega",
                                        "QR Code",
                                        "Cód. Pagamento",
                                        "Valor Pago",
                                        "Pré-pago",
                                        "Desconto na Entrega",
                                        "Transação",
                                        "Forma de Pagamento"};

INSTANTIATE_TEST_SUITE_P(Casos, GradesDoHistorico,
                         ::testing::Values(Grades{"Comandas",
                                                  "imgImprimir",
                                                  app::Vista::ComandasImpressas,
                                                  {"Nº Comanda", "Data", "Usuário", "Observação",
                                                   "Código", "Baixado"},
                                                  {" ", "Data Criação", "Quantidade", "Produto",
                                                   "Observação", "Nº Comanda", "Cód. Item"},
                                                  "8",
                                                  5,
                                                  {"Pizza", "Coca-Cola", "Pudim"},
                                                  3,
                                                  "C"},
                                           Grades{"Pedidos",
                                                  "Image1",
                                                  app::Vista::PedidosImpressos,
                                                  kColunasDosPedidos,
                                                  {" ", "Cód. Item", "Quantidade", "Produto"},
                                                  "600",
                                                  4,
                                                  {"Calabresa", "Mate", "Sorvete"},
                                                  3,
                                                  "P"}),
                         [](const auto& p) { return std::string(p.param.nome); });

// "Reimprimir" from the history view: the list's second row selected with the mouse, one item
// unmarked by a click on one of its cells, and the marked items reach the virtual printers
// (nothing of the unmarked one).
struct Reimpressao {
  const char* nome;
  const char* botao;
  app::Vista vista;
  int item;    // the item row clicked
  int coluna;  // the cell clicked in it
  std::vector<bool> marcas;
  std::vector<std::string> cozinha;  // the kitchen's new jobs, as the names they hold
  const char* resultado;
};

void PrintTo(const Reimpressao& r, std::ostream* os) {
  *os << r.nome;
}

class ReimprimirNaJanela : public ::testing::TestWithParam<Reimpressao> {};

TEST_P(ReimprimirNaJanela, PrintsTheMarkedItemsOfTheSelectedRow) {
  const Reimpressao& caso = GetParam();
  LojaNaJanela loja;
  Estrada& e = loja.e;
  const int cozinha = Estrada::Trabalhos(e.cozinha);
  const int bar = Estrada::Trabalhos(e.bar);
  loja.Clicar(caso.botao);
  VistaDeHistorico* vista = loja.b.janela->Vistas().Historico(caso.vista);
  ASSERT_NE(vista, nullptr);
  loja.ClicarCelula(vista->GradeDaLista(), 1, 0);
  loja.ClicarCelula(vista->GradeDosItens(), caso.item, caso.coluna);
  EXPECT_EQ(vista->ModeloDosItens().Copia().marcas, caso.marcas);
  EXPECT_EQ(vista->ModeloDosItens()
                .index(caso.item, 0)
                .data(Qt::DecorationRole)
                .value<QPixmap>()
                .toImage(),
            ModeloDaGrade::FiguraDesmarcada().toImage());

  vista->BotaoReimprimir()->click();
  EXPECT_FALSE(vista->BotaoReimprimir()->isEnabled());
  loja.b.Sincronizar();
  EXPECT_TRUE(vista->BotaoReimprimir()->isEnabled());
  EXPECT_EQ(vista->Resultado(), QString::fromUtf8(caso.resultado));
  const int novos = static_cast<int>(caso.cozinha.size());
  ASSERT_EQ(e.cozinha.Aguardar("trabalhos", cozinha + novos).rfind("ok", 0), 0u);
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), cozinha + novos);
  for (int k = 0; k < novos; ++k) {
    EXPECT_EQ(Nomes(e.cozinha.Trabalho(cozinha + k + 1)),
              caso.cozinha[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(Estrada::Trabalhos(e.bar), bar);
  // The marks stay as the operator left them; nothing was reported.
  EXPECT_EQ(vista->ModeloDosItens().Copia().marcas, caso.marcas);
  for (const auto& r : e->Requisicoes())
    EXPECT_NE(r.metodo, "POST") << r.caminho;
  EXPECT_EQ(loja.b.Log("Botao Reimprimir"),
            (std::vector<std::string>{"Clicou no botao \"Reimprimir\""}));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ReimprimirNaJanela,
    ::testing::Values(
        // One ticket per marked item; the bar's Coca-Cola was unmarked by a click on its name.
        Reimpressao{"Comanda",
                    "imgImprimir",
                    app::Vista::ComandasImpressas,
                    1,
                    3,
                    {true, false, true},
                    {"Pizza+Borda recheada", "Pudim"},
                    "Reimpressão: 2 de 2 tickets impressos."},
        // One ticket with the marked items; the Sorvete unmarked by a click on its mark.
        Reimpressao{"Pedido",
                    "Image1",
                    app::Vista::PedidosImpressos,
                    2,
                    0,
                    {true, true, false},
                    {"Calabresa+Catupiry+Mate"},
                    "Reimpressão: 1 de 1 tickets impressos."}),
    [](const auto& p) { return std::string(p.param.nome); });

// "Ignorar Pendentes" on the pending views: the view lists the pending items; after the
// operator's Yes to their count every pending item of the kind is marked and reported, nothing
// is printed, and the view says how many; after No nothing changes.
struct Ignorar {
  const char* nome;
  const char* botao;
  app::Vista vista;
  const char* tabela;
  const char* relato;  // the service's path that hears of them
  const char* resultado;
};

void PrintTo(const Ignorar& i, std::ostream* os) {
  *os << i.nome;
}

class IgnorarNaJanela : public ::testing::TestWithParam<Ignorar> {};

TEST_P(IgnorarNaJanela, MarksAndReportsWithoutPrinting) {
  const Ignorar& caso = GetParam();
  LojaNaJanela loja(true);
  Estrada& e = loja.e;
  const std::string pendentes =
      std::string("select count(*) from ") + caso.tabela + " where coalesce(IMPRESSO,0)=0";
  ASSERT_NE(loja.Numeros(pendentes), (std::vector<int>{0}));
  loja.Clicar(caso.botao);
  gui::VistaDePendentes* vista = loja.b.janela->Vistas().Pendentes(caso.vista);
  ASSERT_NE(vista, nullptr);
  ASSERT_TRUE(vista->isVisible());

  // The view lists what waits, one row per item.
  loja.b.Sincronizar();
  const int esperando = loja.Numeros(pendentes).at(0);
  EXPECT_EQ(vista->Modelo().rowCount(), esperando);
  EXPECT_EQ(vista->Quantidade(), QStringLiteral("%1 itens pendentes.").arg(esperando));

  // The operator is asked, with the count; "Não" changes nothing.
  std::vector<QString> perguntas;
  bool resposta = false;
  vista->DefinirPergunta([&](QWidget*, const QString& titulo, const QString& texto) {
    EXPECT_EQ(titulo, QStringLiteral("Ignorar Pendentes"));
    perguntas.push_back(texto);
    return resposta;
  });
  vista->BotaoIgnorar()->click();
  loja.b.Sincronizar();
  ASSERT_EQ(perguntas.size(), 1u);
  EXPECT_TRUE(
      perguntas[0].startsWith(QStringLiteral("Marcar os %1 itens pendentes").arg(esperando)))
      << perguntas[0].toStdString();
  EXPECT_EQ(loja.Numeros(pendentes), (std::vector<int>{esperando}));
  EXPECT_TRUE(vista->BotaoIgnorar()->isEnabled());

  resposta = true;
  vista->BotaoIgnorar()->click();
  loja.b.Sincronizar();
  loja.b.Sincronizar();
  EXPECT_EQ(perguntas.size(), 2u);
  EXPECT_EQ(vista->Resultado(), QString::fromUtf8(caso.resultado));
  EXPECT_EQ(loja.Numeros(pendentes), (std::vector<int>{0}));
  EXPECT_EQ(vista->Modelo().rowCount(), 0);
  EXPECT_EQ(vista->Quantidade(), QStringLiteral("Nenhum item pendente."));
  int relatos = 0;
  for (const auto& r : e->Requisicoes()) {
    if (r.metodo == "POST") {
      EXPECT_EQ(r.caminho, caso.relato);
      ++relatos;
    }
  }
  EXPECT_GT(relatos, 0);
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 0);
  EXPECT_EQ(Estrada::Trabalhos(e.bar), 0);
  EXPECT_EQ(loja.b.Log("RegistraImpressoProdutoPendentes"),
            (std::vector<std::string>{"Verificado produtos sem grupo Inicio",
                                      "Verificado produtos sem grupo Fim"}));
  EXPECT_TRUE(loja.b.Consultando());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, IgnorarNaJanela,
    ::testing::Values(
        Ignorar{"Comandas", "imgComanda", app::Vista::ComandasPendentes, "COMANDAPRODUTO",
                "comanda/integrar",
                "5 itens pendentes marcados como impressos e informados, sem imprimir."},
        Ignorar{"Pedidos", "imgPedidos", app::Vista::PedidosPendentes, "PEDIDOPRODUTO",
                "pedido/integrar",
                "4 itens pendentes marcados como impressos e informados, sem imprimir."}),
    [](const auto& p) { return std::string(p.param.nome); });

}  // namespace
}  // namespace kelmora::testing
