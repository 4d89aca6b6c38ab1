#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/cli/program.h"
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

}  // namespace
}  // namespace kelmora::app
