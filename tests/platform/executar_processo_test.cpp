/*
 * Runs small programs under a deadline and checks the start flag, the deadline flag, the exit
 * status, the captured output and the failure text together. On Windows the call must refuse to
 * start anything, so the test ends there.
 */
#include "platform/executar_processo.h"

#include <gtest/gtest.h>

namespace kelmora::platform {
namespace {

TEST(ExecutarProcesso, StatusSaidaFalhaEPrazo) {
#ifdef _WIN32
  // Only the Linux service and start-up commands run other programs; on Windows the seam says so.
  const ResultadoDoProcesso recusado =
      ExecutarProcesso({"cmd", "/c", "echo um"}, std::chrono::seconds(5));
  EXPECT_FALSE(recusado.iniciado);
  // The failure text has to name the program that was refused.
  EXPECT_NE(recusado.falha.find("cmd"), std::string::npos) << recusado.falha;
  return;
#endif
  using std::chrono::milliseconds;
  // Standard output and standard error arrive in one text, in the order written. A program that
  // never started reports noPrazo false and status -1; one that outlives its 100 ms reports -9,
  // well before its 30 s are over.
  const struct {
    const char* caso;
    std::vector<std::string> argumentos;
    milliseconds prazo;
    bool iniciado;
    bool noPrazo;
    int status;
    std::string saida;
  } casos[] = {
      {"sucesso com saída",
       {"sh", "-c", "echo um; echo dois >&2"},
       milliseconds(30000),
       true,
       true,
       0,
       "um\ndois\n"},
      {"status de erro", {"sh", "-c", "exit 3"}, milliseconds(30000), true, true, 3, ""},
      // A value is an argument, never a command.
      {"argumento não é comando",
       {"echo", "$(false); x"},
       milliseconds(30000),
       true,
       true,
       0,
       "$(false); x\n"},
      {"programa inexistente", {"/nao/existe/programa"}, milliseconds(30000), false, false, -1, ""},
      {"passou do prazo", {"sleep", "30"}, milliseconds(100), true, false, -9, ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const ResultadoDoProcesso r = ExecutarProcesso(caso.argumentos, caso.prazo);
    EXPECT_EQ(r.iniciado, caso.iniciado) << r.falha;
    EXPECT_EQ(r.noPrazo, caso.noPrazo);
    EXPECT_EQ(r.status, caso.status);
    EXPECT_EQ(r.saida, caso.saida);
    // The failure text is empty exactly when the program started, so exit status 3 and a missed
    // deadline leave it empty too.
    EXPECT_EQ(r.falha.empty(), caso.iniciado) << r.falha;
  }
}

}  // namespace
}  // namespace kelmora::platform
