/*
 * Runs the controller from a terminal until a signal or a number of polling cycles ends it. The
 * options are checked first, then the database must exist and the data root's lock be obtained,
 * and only then is the engine built and started. The main function waits for a stop request, which
 * may come from a signal or from the tick callback, and then stops the engine. The status is 2 for
 * bad options, 3 when configuring is needed, 1 for other failures and 0 for a normal end.
 */
#include "app/cli/modo_headless.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <system_error>
#include <tuple>

#include "app/cli/ambiente_do_programa.h"
#include "app/cli/command_line.h"
#include "app/cli/texto_do_banco_recriado.h"
#include "app/engine/motor.h"
#include "app/headless/console_de_texto.h"
#include "platform/instancia_unica.h"
#include "platform/pedido_de_parada.h"
#include "store/substituir_banco_danificado.h"

namespace kelmora::app {

// Seconds with an optional fraction ("30", "0.02"), from a millisecond up to what a whole
// number of seconds could say before.
std::optional<double> SegundosDoIntervalo(const std::optional<std::string>& texto) {
  // Absent and malformed both give nothing; the caller tells them apart by asking whether the
  // option was on the line.
  if (!texto) return std::nullopt;
  double valor = 0;
  // The fixed format has no exponent, so "1e3" stops at the 'e' and is refused. The decimal mark
  // is a point in every locale: "0,5" stops at the comma.
  const auto [fim, erro] = std::from_chars(texto->data(), texto->data() + texto->size(), valor,
                                           std::chars_format::fixed);
  if (erro != std::errc() || fim != texto->data() + texto->size()) return std::nullopt;
  // Written as a negated range so that "nan", which from_chars accepts, is refused too: each
  // comparison with it is false. "inf" fails the upper limit.
  if (!(valor >= 0.001 && valor <= std::numeric_limits<int>::max())) return std::nullopt;
  return valor;
}

namespace {

const char* const kAjudaHeadless =
    "Uso: ControleImpressaoKelmoraPDV --headless [--data-dir PASTA] [--api-url URL]\n"
    "                                 [--ca-file ARQUIVO] [--ticks N] [--intervalo S]\n"
    "\n"
    "Executa o controlador sem janela: busca, grava, imprime e confirma as comandas e os\n"
    "pedidos a cada intervalo, escrevendo na saída padrão as linhas da janela (status, log,\n"
    "alertas, mensagens). Termina com SIGINT ou SIGTERM, entre dois passos.\n"
    "\n"
    "  --api-url URL      endereço base do serviço (substitui o de produção ou homologação)\n"
    "  --ca-file ARQUIVO  autoridade certificadora adicional (PEM) para o serviço\n"
    "  --ticks N          termina depois de N ciclos de consulta\n"
    "  --intervalo S      segundos entre ciclos nesta execução (em vez do configurado);\n"
    "                     aceita frações com ponto, como 0.5\n";

// Reads the whole text or nothing, as above. Signs and zero are left to the caller: "-1" parses
// and is refused by the *ticks < 1 test.
std::optional<int> Inteiro(const std::optional<std::string>& texto) {
  if (!texto) return std::nullopt;
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto->data(), texto->data() + texto->size(), valor);
  if (erro != std::errc() || fim != texto->data() + texto->size()) return std::nullopt;
  return valor;
}

// Used both before anything is opened, when there is no database, and after start-up, when the
// database holds no configuration.
std::string NaoConfigurado(const platform::DataRoot& raiz) {
  return "O controlador não está configurado em " + raiz.Raiz().string() +
         ". Configure-o antes com:\n  ControleImpressaoKelmoraPDV configurar --data-dir " +
         raiz.Raiz().string() + " --usuario USUARIO --email EMAIL --senha-stdin [opções]\n";
}

// The input stream is unused and unnamed; it is there because the function is stored in the acao
// field, which is called with one.
int Headless(const CommandLine& linha, std::istream&, std::ostream& saida, std::ostream& erro) {
  const auto ticks = Inteiro(linha.Valor("--ticks"));
  const auto intervalo = SegundosDoIntervalo(linha.Valor("--intervalo"));
  // The option's presence is tested apart from its value, so "--ticks 5x" and "--ticks 0" are
  // errors while a line without --ticks runs with no limit.
  if (linha.Valor("--ticks") && (!ticks || *ticks < 1)) {
    erro << "--ticks precisa de um número inteiro positivo.\n";
    return 2;
  }
  if (linha.Valor("--intervalo") && !intervalo) {
    erro << "--intervalo precisa de um número de segundos de 0.001 em diante (como 30 ou "
            "0.5).\n";
    return 2;
  }

  const auto dataDir = linha.Valor("--data-dir");
  const platform::DataRoot raiz = platform::DataRoot::Resolver(
      dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt);
  // A folder that was never configured is left as it is: nothing is created there.
  if (!store::ExisteBanco(raiz)) {
    erro << NaoConfigurado(raiz);
    return 3;
  }
  // Kept outside the try block so that it lives longer than the engine. Null means the lock was
  // not obtained; that ends the program unless the root permits several instances, and then the
  // last controller option tells the engine that it runs without the lock.
  std::unique_ptr<platform::InstanciaUnica> instancia =
      platform::TentarInstanciaUnica(raiz.TravaDoControlador());
  if (!instancia && !raiz.MultiplasInstanciasPermitidas()) {
    saida << "[Programa já aberto] Este programa já está aberto." << std::endl;
    return 1;
  }

  ConsoleDeTexto console(saida);
  try {
    AmbienteDoPrograma ambiente(raiz);
    OpcoesDoControlador opcoes{linha.Valor("--api-url"), linha.Valor("--ca-file"), intervalo,
                               instancia != nullptr};
    Motor motor(ambiente.Dependencias(console), opcoes);
    // Installed before the engine starts, so that a signal during start-up is already taken as a
    // stop request.
    platform::InstalarPedidoDeParada();
    std::atomic<int> ticksFeitos{0};
    // Set before Iniciar() so that the first cycle is counted. With --ticks 3 the call with n = 3
    // asks for the stop, through the same request the loop below waits for.
    motor.AoFimDoTick([&ticksFeitos, ticks](int n) {
      ticksFeitos = n;
      if (ticks && n >= *ticks) platform::PedirParada();
    });
    motor.Iniciar();

    // Commands queue behind the start-up: this answers once it has run.
    const auto [caption, configurado, aberto, recuperacao] =
        motor
            .Executar([](Controlador& c) {
              // The tuple holds copies of the values, so the code after get() does not touch the
              // controller while the engine is running.
              return std::tuple(c.Caption(), c.Configurado(), c.Estado().banco.Conectado(),
                                c.Estado().recuperacao);
            })
            .get();
    console.Escrever(caption);
    if (!configurado) {
      // Stopped on this path before the reason is worked out, since all three returns below end
      // the run.
      motor.Parar();
      // A damaged store replaced by a new one is not a new installation, and a store that could
      // not be opened at all is not an unconfigured one.
      if (const auto recriado = TextoDoBancoRecriado(raiz, recuperacao)) {
        erro << *recriado;
        return 3;
      }
      // Status 1 and not 3: configuring again would not help while the database cannot be opened.
      if (!aberto) {
        erro << "O controlador não conseguiu abrir o banco local " << raiz.ArquivoBanco().string()
             << " (o motivo está na linha [Erro] da saída e no log de atividades em "
             << raiz.PastaLog().string() << ").\n";
        return 1;
      }
      erro << NaoConfigurado(raiz);
      return 3;
    }
    // The body is empty because the condition does the waiting, in steps of 200 ms.
    while (!platform::AguardarPedidoDeParada(std::chrono::milliseconds(200))) {
    }
    // Written before the stop, so a cycle that finishes while the engine is stopping is not in the
    // number.
    console.Escrever("Encerrando após " + std::to_string(ticksFeitos.load()) +
                     " ciclo(s) de consulta.");
    motor.Parar();
    // Asked after Parar(), when no later tick can change the answer. Refused writes turn even a
    // requested stop into status 1, so a calling script notices them.
    if (const auto recusada = motor.GravacaoRecusadaNoUltimoTick()) {
      erro << "O controlador parou com o banco local " << raiz.ArquivoBanco().string()
           << " recusando gravações: " << *recusada << " (veja o alerta e o log de atividades em "
           << raiz.PastaLog().string() << ").\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    erro << "O controlador parou: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

// Because modo is true, Despachar finds --headless anywhere on the line and passes the whole line
// on. That is why the name is repeated in flags: in "--data-dir X --headless --ticks 2" the parser
// meets it again and must know it. Having --data-dir in opcoes also puts it in this mode's usage
// line in the program's help.
Subcomando ModoHeadless() {
  return {
      .nome = "--headless",
      .modo = true,
      .uso = "--headless [--api-url URL] [--ca-file ARQUIVO] [--ticks N] [--intervalo S]",
      .resumo = "executa o controlador sem janela (--headless --ajuda mostra os detalhes)",
      .ajuda = kAjudaHeadless,
      .opcoes = {"--data-dir", "--api-url", "--ca-file", "--ticks", "--intervalo"},
      .flags = {"--headless"},
      .sobraPosicional = "Argumento inesperado: {}",
      .acao = Headless,
  };
}

}  // namespace kelmora::app
