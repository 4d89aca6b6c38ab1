#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ios>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/cli/executar_programa.h"
#include "app/cli/subcomandos.h"
#include "support/hex.h"
#include "support/temp_dir.h"

namespace kelmora::app {
namespace {

using testing::Hex;
using testing::ParaHex;
using testing::TempDir;

struct Execucao {
  int status;
  std::string saida;
  std::string erro;
};

Execucao Executar(const std::vector<std::string>& argumentos) {
  std::ostringstream saida;
  std::ostringstream erro;
  const int status = ExecutarPrograma(argumentos, saida, erro);
  return {status, saida.str(), erro.str()};
}

class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    arquivo_ = (dir_.Caminho() / "ticket.txt").string();
    std::ofstream(arquivo_, std::ios::binary) << "<n>P\xE3o</n>\r\n</corte_parcial>\r\n";
  }
  TempDir dir_;
  std::string arquivo_;
};

TEST_F(RenderCommand, ModelByStringOrNumberGivesTheSameBytes) {
  const Execucao porNome = Executar({"renderizar", "--modelo", "EscBematech", arquivo_});
  const Execucao porNumero = Executar({"renderizar", "--modelo=2", arquivo_});
  ASSERT_EQ(porNome.status, 0) << porNome.erro;
  // Bematech: bold on/off, no feed lines before its cut.
  EXPECT_EQ(ParaHex(porNome.saida), ParaHex(Hex("1B 45 50 C6 6F 1B 46 0A 1B 6D 0A")));
  EXPECT_EQ(porNumero.saida, porNome.saida);
}

TEST_F(RenderCommand, ReadableFormNamesControlBytesAsThePrinterLog) {
  const Execucao e = Executar({"renderizar", "--modelo", "EscDaruma", "--legivel", arquivo_});
  ASSERT_EQ(e.status, 0) << e.erro;
  EXPECT_EQ(e.saida, "[ESC]EP[198]o[ESC]F[LF] [LF] [LF] [LF][ESC]m[LF][LF][LF][LF][LF]\n");
}

TEST_F(RenderCommand, BadInputFailsWithAClearMessage) {
  struct Caso {
    std::vector<std::string> argumentos;
    int status;
    const char* mensagem;
  };
  for (const Caso& c : {
           Caso{{"renderizar", "--modelo", "Zebra", arquivo_}, 2, "modelo desconhecido \"Zebra\""},
           Caso{{"renderizar", "--modelo", "1", (dir_.Caminho() / "nao-existe.txt").string()},
                1,
                "não foi possível ler o arquivo"},
           Caso{{"renderizar", arquivo_}, 2, "informe o modelo"},
           Caso{{"renderizar", "--modelo", "1"}, 2, "informe um arquivo"},
           Caso{{"renderizar", "--modelo", "1", "--cor", arquivo_}, 2, "Opção desconhecida: --cor"},
           Caso{{"faturar"}, 2, "Subcomando desconhecido: faturar"},
       }) {
    const Execucao e = Executar(c.argumentos);
    EXPECT_EQ(e.status, c.status) << c.mensagem;
    EXPECT_NE(e.erro.find(c.mensagem), std::string::npos) << e.erro;
    EXPECT_TRUE(e.saida.empty());
  }
}

const Subcomando& Entrada(const std::string& nome) {
  const auto& subcomandos = Subcomandos();
  const auto achado = std::find_if(subcomandos.begin(), subcomandos.end(),
                                   [&nome](const Subcomando& s) { return s.nome == nome; });
  if (achado == subcomandos.end()) throw std::out_of_range("sem o subcomando " + nome);
  return *achado;
}

// The program's help is made from the command table, and each entry answers its own --ajuda.
TEST(Subcomandos, TheProgramsHelpListsEveryEntryAndEachAnswersWithItsOwnHelp) {
  const Execucao geral = Executar({"--ajuda"});
  ASSERT_EQ(geral.status, 0);
  EXPECT_EQ(Executar({"--help"}).saida, geral.saida);
  std::set<std::string> nomes;
  for (const Subcomando& s : Subcomandos()) {
    EXPECT_TRUE(nomes.insert(s.nome).second) << "two entries named " << s.nome;
    EXPECT_NE(geral.saida.find("\n  " + s.uso + "\n"), std::string::npos) << s.nome;
    std::istringstream resumo(s.resumo);
    for (std::string linha; std::getline(resumo, linha);) {
      EXPECT_NE(geral.saida.find("\n        " + linha + "\n"), std::string::npos) << s.nome;
    }
    // A help text pasted into the wrong entry would not name it.
    EXPECT_NE(s.ajuda.find("ControleImpressaoKelmoraPDV " + s.nome), std::string::npos) << s.nome;
    for (const char* pedido : {"--ajuda", "--help"}) {
      const Execucao propria = Executar({s.nome, pedido});
      EXPECT_EQ(propria.status, 0) << s.nome << " " << pedido << "\n" << propria.erro;
      EXPECT_EQ(propria.saida, s.ajuda) << s.nome;
      EXPECT_EQ(propria.erro, "") << s.nome;
    }
  }
}

// A malformed line is refused by the table before the action runs: status 2, the message, then
// the entry's help. The mode's messages stand without a name in front.
TEST(Subcomandos, MalformedLinesAreRefusedWithTheMessageAndTheEntrysHelp) {
  struct Caso {
    std::vector<std::string> argumentos;
    std::string subcomando;
    std::string mensagem;
  };
  for (const Caso& c : {
           Caso{{"reimprimir-comanda"},
                "reimprimir-comanda",
                "reimprimir-comanda: faltam argumentos."},
           Caso{{"reimprimir-recibo", "1", "2"},
                "reimprimir-recibo",
                "reimprimir-recibo: argumento inesperado: 2"},
           Caso{{"limpar-tabelas", "--sim=1"},
                "limpar-tabelas",
                "limpar-tabelas: Opção desconhecida: --sim=1"},
           Caso{{"configurar", "x"}, "configurar", "configurar: argumento inesperado: x"},
           Caso{{"imprimir", "--porta", "NULL", "x.txt"},
                "imprimir",
                "imprimir: informe a porta com --porta e o modelo com --modelo."},
           Caso{{"status", "--porta", "NULL", "--modelo", "1", "x"},
                "status",
                "status: argumento inesperado \"x\"."},
           Caso{{"--headless", "x"}, "--headless", "Argumento inesperado: x"},
           Caso{{"--data-dir", "/nao/usada", "--headless", "--ticks"},
                "--headless",
                "--ticks precisa de um número inteiro positivo."},
       }) {
    const Execucao e = Executar(c.argumentos);
    EXPECT_EQ(e.status, 2) << c.mensagem;
    EXPECT_EQ(e.erro, c.mensagem + "\n\n" + Entrada(c.subcomando).ajuda);
    EXPECT_EQ(e.saida, "");
  }
}

// An exception an action lets through ends the subcommand with status 1 and a message that
// names it, never with a crash; a system error is named in Portuguese first.
TEST(Subcomandos, AnExceptionLetThroughIsAMessageAndStatus1) {
  struct Caso {
    std::function<void()> lancar;
    std::string mensagem;
  };
  for (const Caso& c : {
           Caso{[] {
                  throw std::ios_base::failure("basic_filebuf::underflow error reading the file",
                                               std::make_error_code(std::errc::is_a_directory));
                },
                "x: falha inesperada: é uma pasta (basic_filebuf::underflow error reading the "
                "file: Is a directory).\n"},
           Caso{[] { throw std::runtime_error("sem memória"); },
                "x: falha inesperada: sem memória.\n"},
           Caso{[] { throw 42; }, "x: falha inesperada: erro sem descrição.\n"},
       }) {
    const Subcomando s{
        .nome = "x",
        .acao = [&c](const CommandLine&, std::istream&, std::ostream&, std::ostream&) -> int {
          c.lancar();
          return 0;
        }};
    std::istringstream entrada;
    std::ostringstream saida;
    std::ostringstream erro;
    EXPECT_EQ(s.Executar({}, entrada, saida, erro), 1) << c.mensagem;
    EXPECT_EQ(erro.str(), c.mensagem);
  }
}

// The data folder given before the subcommand reaches those that take one, in both forms; one
// given after the subcommand's name wins.
TEST(Subcomandos, TheGlobalDataFolderReachesTheSubcommandsThatTakeIt) {
  TempDir dir;
  const std::string pasta = dir.Caminho().string();
  const std::string outra = (dir.Caminho() / "outra").string();
  for (const std::vector<std::string>& argumentos : std::vector<std::vector<std::string>>{
           {"--data-dir", pasta, "comandas-impressas"},
           {"--data-dir=" + pasta, "reimprimir-recibo", "1"},
           {"--data-dir", outra, "pedidos-impressos", "--data-dir", pasta},
       }) {
    const Execucao e = Executar(argumentos);
    EXPECT_EQ(e.status, 3) << argumentos[2];
    EXPECT_NE(e.erro.find("não está configurado em " + pasta + "."), std::string::npos) << e.erro;
  }

  const std::string ticket = (dir.Caminho() / "ticket.txt").string();
  std::ofstream(ticket, std::ios::binary) << "TESTE\r\n";
  const Execucao impressao =
      Executar({"--data-dir=" + pasta, "imprimir", "--porta", "NULL", "--modelo", "1", ticket});
  EXPECT_EQ(impressao.status, 0) << impressao.erro;
  EXPECT_TRUE(std::filesystem::exists(dir.Caminho() / "temp" / "logImpressora.txt"));
}

}  // namespace
}  // namespace kelmora::app
