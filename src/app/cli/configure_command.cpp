/*
 * Saves the program's settings from a command line, without a window. Options are parsed and the
 * password is read from the input stream first; only then is the data root resolved and a
 * controller opened on it. The stored settings are copied, changed by the options that were given,
 * checked, and handed to the controller's confirm handler in one piece, so a refused option saves
 * nothing. The exit status is 0 when saved, 2 for input to correct and 1 for a failure while
 * running.
 */
#include "app/cli/configure_command.h"

#include <charconv>
#include <istream>
#include <ostream>

#include "app/cli/command_line.h"
#include "app/cli/program_environment.h"
#include "app/engine/controlador.h"
#include "app/headless/text_console.h"

namespace kelmora::app {

// Goes to the error stream after a parsing error and to the output when help is asked for. The
// header's extern declaration is what gives this const pointer external linkage.
const char* const kAjudaConfigurar =
    "Uso: ControleImpressaoKelmoraPDV configurar [--data-dir PASTA] [--api-url URL]\n"
    "        [--ca-file ARQUIVO] --usuario U --email E --senha-stdin [--impressao G|I]\n"
    "        [--tempo-consulta S] [--situacao-pedido ACEITO|AGUARDANDO] [--impressora PORTA]\n"
    "        [--modelo M] [--via N] [--pula-linha-rodape N] [--mensagem-rodape TEXTO]\n"
    "\n"
    "Grava as configurações como o botão \"Confirmar\" da aba Configuração e busca a empresa\n"
    "com o novo login. A senha é lida da entrada padrão (uma linha), nunca da linha de comando.\n"
    "Opções omitidas mantêm o valor gravado (ou o padrão numa primeira configuração).\n"
    "\n"
    "  --impressao G|I               agrupar os produtos por Grupo ou por Impressora\n"
    "  --tempo-consulta S            segundos entre consultas, de 30 a 150\n"
    "  --situacao-pedido ACEITO      buscar somente pedidos aceitos no KelmoraPDV\n"
    "  --situacao-pedido AGUARDANDO  aceitar automaticamente todos os pedidos\n"
    "  --impressora PORTA            impressora do comprovante delivery (RAW:Fila, TCP:ip:9100,\n"
    "                                COM1)\n"
    "  --modelo M                    Bematech, Epson, Elgin ou Sweda\n"
    "  --via N                       quantidade de vias do comprovante (0 não imprime)\n"
    "  --pula-linha-rodape N         linhas em branco entre as vias\n"
    "  --mensagem-rodape TEXTO       mensagem do rodapé do comprovante\n";

namespace {

// Accepts a text only when all of it is one int. "30" gives 30, while "", "30s", "+30" and a
// number too large for int give nothing. "-3" does parse, so callers check the range themselves.
std::optional<int> Inteiro(const std::string& texto) {
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // from_chars stops quietly at the first character it cannot use, so "30s" would pass as 30
  // without the comparison of fim with the end.
  if (erro != std::errc() || fim != texto.data() + texto.size() || texto.empty()) {
    return std::nullopt;
  }
  return valor;
}

}  // namespace

int ExecutarConfigurar(const std::vector<std::string>& argumentos, std::istream& entrada,
                       std::ostream& saida, std::ostream& erro) {
  const CommandLine linha(argumentos,
                          {"--data-dir", "--api-url", "--ca-file", "--usuario", "--email",
                           "--impressao", "--tempo-consulta", "--situacao-pedido", "--impressora",
                           "--modelo", "--via", "--pula-linha-rodape", "--mensagem-rodape"},
                          {"--senha-stdin", "--ajuda", "--help"});
  // Parsing errors come before the help flag, so an unknown option next to --ajuda still ends with
  // 2. front() is reached only when the line is valid, and then the list is known not to be empty.
  if (!linha.Valido() || !linha.Posicionais().empty()) {
    erro << "configurar: "
         << (linha.Valido() ? "argumento inesperado: " + linha.Posicionais().front() : linha.Erro())
         << "\n\n"
         << kAjudaConfigurar;
    return 2;
  }
  if (linha.Flag("--ajuda") || linha.Flag("--help")) {
    saida << kAjudaConfigurar;
    return 0;
  }
  // Checked before reading, so a forgotten flag gives a message instead of a program silently
  // waiting for input.
  if (!linha.Flag("--senha-stdin")) {
    erro << "configurar: informe --senha-stdin e escreva a senha na entrada padrão (a senha "
            "nunca vai na linha de comando).\n";
    return 2;
  }
  std::string senha;
  std::getline(entrada, senha);
  // getline drops the '\n' but leaves the '\r' of a CRLF line: "abc\r" must become "abc" or the
  // login would carry the extra byte. Spaces are kept as part of the password.
  while (!senha.empty() && (senha.back() == '\r' || senha.back() == '\n'))
    senha.pop_back();

  const auto dataDir = linha.Valor("--data-dir");
  const platform::DataRoot raiz = platform::DataRoot::Resolver(
      dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt);
  // Declared before the try block so that it outlives the environment and the controller that are
  // built with it.
  ConsoleDeTexto console(saida);
  try {
    AmbienteDoPrograma ambiente(raiz);
    // The third option is the polling interval that modo_headless.cpp fills from --intervalo; it
    // stays unset here.
    Controlador controlador(
        ambiente.Dependencias(console),
        OpcoesDoControlador{linha.Valor("--api-url"), linha.Valor("--ca-file"), std::nullopt});
    controlador.AbrirParaConfigurar();
    // A local copy: nothing below reaches the controller until the confirm call. User, password
    // and e-mail are replaced even when absent from the line, becoming empty; the other fields
    // keep their stored value unless their option is given.
    dispatch::Configuracao c = controlador.Configuracao();
    c.Usuario = linha.Valor("--usuario").value_or("");
    c.Senha = senha;
    c.Email = linha.Valor("--email").value_or("");
    // The e-mail field turns what is typed to lower case.
    for (char& ch : c.Email) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }

    std::string problema;
    // A bad value does not end the checks. Each one found overwrites problema, so with several bad
    // options only the last one checked is reported.
    if (const auto v = linha.Valor("--impressao")) {
      if (*v == "G" || *v == "I") {
        c.AgruparPorGrupo = *v == "G";
      } else {
        problema = "--impressao aceita G (Grupo) ou I (Impressora).";
      }
    }
    // Both limits are included: 30 and 150 pass, 29, 151 and "60s" do not.
    if (const auto v = linha.Valor("--tempo-consulta")) {
      const auto s = Inteiro(*v);
      if (s && *s >= 30 && *s <= 150) {
        c.TempoConsulta = *s;
      } else {
        problema = "--tempo-consulta aceita de 30 a 150 segundos.";
      }
    }
    if (const auto v = linha.Valor("--situacao-pedido")) {
      if (*v == "ACEITO" || *v == "AGUARDANDO") {
        c.SomenteAceitos = *v == "ACEITO";
        c.AceitarPedido = !c.SomenteAceitos;  // the hidden companion follows the choice
      } else {
        problema = "--situacao-pedido aceita ACEITO ou AGUARDANDO.";
      }
    }
    // Names are compared with their exact letter case, so "epson" is refused. An empty value is
    // accepted and clears the model.
    if (const auto v = linha.Valor("--modelo")) {
      if (v->empty() || *v == "Bematech" || *v == "Epson" || *v == "Elgin" || *v == "Sweda") {
        c.Modelo = *v;
      } else {
        problema = "--modelo aceita Bematech, Epson, Elgin ou Sweda.";
      }
    }
    if (const auto v = linha.Valor("--impressora")) c.Impressora = *v;
    // Both options share one rule, so each is paired with a pointer to the field of c it fills.
    // Zero is allowed: --via 0 stores 0, which turns the receipt off.
    for (const auto& [opcao, campo] :
         {std::pair{"--via", &c.Via}, std::pair{"--pula-linha-rodape", &c.PulaLinhaRodape}}) {
      if (const auto v = linha.Valor(opcao)) {
        const auto n = Inteiro(*v);
        if (n && *n >= 0) {
          *campo = *n;
        } else {
          problema = std::string(opcao) + " aceita um número inteiro a partir de 0.";
        }
      }
    }
    if (const auto v = linha.Valor("--mensagem-rodape")) c.MensagemRodape = *v;
    // Must stay ahead of the confirm call, as c may already hold some of the new values.
    if (!problema.empty()) {
      erro << "configurar: " << problema << "\n";
      return 2;
    }

    const auto resultado = controlador.btnConfirmarConfiguracaoClick(c);
    if (!resultado.salvo) {
      erro << "configurar: "
           << (resultado.mensagem.empty()
                   ? "as configurações não foram gravadas (veja o log de atividades em " +
                         raiz.PastaLog().string() + ")."
                   : resultado.mensagem)
           << "\n";
      // A message from the handler is something the operator can correct, hence 2; without one the
      // write itself failed, hence 1 and the pointer to the log folder.
      return resultado.mensagem.empty() ? 1 : 2;
    }
    console.Escrever("Configurações gravadas em " + raiz.ArquivoBanco().string());
    return 0;
  } catch (const std::exception& e) {
    erro << "configurar: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace kelmora::app
