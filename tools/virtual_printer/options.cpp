/*
 * Turns the command line into an Opcoes and holds the help text that goes with it. LerOpcoes walks
 * the arguments once, each option taking its value from the argument after it, and stops at the
 * first problem, which it reports through `erro`. The caller must look at `erro` before using the
 * result, as main does, because a partly filled Opcoes is returned even then.
 */
#include "options.h"

#include <charconv>

namespace kelmora::tools {

// main prints this on standard output for the help option and on standard error after a bad
// option. The defaults quoted are plain text, so a change to a default in Opcoes has to be
// repeated here.
const char* const kAjuda =
    "Uso: virtual_printer [opções]\n"
    "\n"
    "Impressora térmica virtual: atende na rede (e, se pedido, numa porta serial) como uma\n"
    "impressora Epson, Bematech, Daruma ou Elgin, responde às consultas de status conforme o\n"
    "estado em que está, guarda os bytes de cada conexão e grava de cada trabalho uma prévia\n"
    "em texto e uma imagem PNG.\n"
    "\n"
    "  --protocolo P          epson (padrão), bematech, daruma ou elgin\n"
    "  --estado E             estado inicial: online (padrão), offline, sem-papel,\n"
    "                         pouco-papel, tampa-aberta, erro, sem-resposta, recusando, queda,\n"
    "                         lenta, desligada, derrubando\n"
    "  --queda-apos N         no estado queda, bytes recebidos até derrubar a conexão (64);\n"
    "                         nesse estado a entrada da impressora guarda pouco (cerca de\n"
    "                         1 KB), como a de uma impressora de verdade\n"
    "  --velocidade N         no estado lenta, bytes lidos por segundo (1500); a entrada\n"
    "                         guarda pouco, como na queda, e as consultas têm resposta de\n"
    "                         impressora online\n"
    "  --conexao fecha|mantem ao fim de um trabalho, fecha a sua ponta da conexão (padrão)\n"
    "                         ou a mantém aberta até que quem enviou a feche\n"
    "  --endereco A           endereço TCP (127.0.0.1)\n"
    "  --porta N              porta TCP (9100; 0 escolhe uma livre)\n"
    "  --sem-tcp              não atende na rede\n"
    "  --porta-controle N     porta do canal de controle em 127.0.0.1 (0, uma livre)\n"
    "  --serial               cria um pseudo-terminal e atende nele como porta serial\n"
    "  --link-serial CAMINHO  cria um link para o pseudo-terminal (ex.: DADOS/Portas/COM5)\n"
    "  --dispositivo CAMINHO  atende num dispositivo serial existente (ex.: ponta de um socat)\n"
    "  --pasta DIR            onde gravar bytes, prévias e imagens (./impressora-virtual)\n"
    "  --info ARQUIVO         grava também nesse arquivo as linhas porta=, controle=, serial=\n"
    "  --fonte ARQUIVO        fonte TrueType das imagens (padrão: DejaVu Sans Mono)\n"
    "\n"
    "Comandos, um por linha, na entrada padrão ou no canal de controle:\n"
    "  estado E [N]           muda o estado (N: na queda, bytes até derrubar; na lenta,\n"
    "                         bytes por segundo)\n"
    "  protocolo P            muda o protocolo das próximas conexões\n"
    "  conexao fecha|mantem   muda o que acontece ao fim das próximas conexões\n"
    "  info                   estado, protocolo e contadores\n"
    "  aguardar conexoes|trabalhos|bytes|derrubadas N [MS]\n"
    "                         responde quando o contador chega a N (ou erro após MS, 10000)\n"
    "  sair                   encerra\n"
    "\n"
    "Estados que mudam a leitura e a conexão:\n"
    "  lenta       lê a entrada devagar (--velocidade) enquanto está nesse estado; as conexões\n"
    "              aceitas nele ficam com a entrada pequena mesmo depois\n"
    "  desligada   o endereço não responde: quem conecta espera até o próprio prazo (não é\n"
    "              recusado, como em recusando)\n"
    "  derrubando  aceita cada nova conexão e a reseta na hora, sem guardar nada (contador\n"
    "              derrubadas); as conexões já abertas seguem\n";

namespace {

// True only when the whole text is one decimal number: "64" passes, while "64kb", " 64", "+64", an
// empty text and a value too large for long fail. A minus sign is accepted, so callers check the
// range. `valor` may be written even on failure ("64kb" leaves 64), so it counts only when the
// result is true.
bool Numero(const std::string& texto, long& valor) {
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  return erro == std::errc() && fim == texto.data() + texto.size();
}

}  // namespace

// `erro` must be empty on entry, or the loop does not run and the defaults come back. An option
// given twice keeps its last value.
Opcoes LerOpcoes(const std::vector<std::string>& argumentos, std::string& erro) {
  Opcoes o;
  for (std::size_t i = 0; i < argumentos.size() && erro.empty(); ++i) {
    const std::string& a = argumentos[i];
    // Moves `i` forward so that the value is not read as an option next. `a` still refers to the
    // option's own name afterwards, which the messages rely on. The next argument is taken
    // whatever it looks like: in "--porta --serial", "--serial" is the value and is then refused
    // as a number.
    const auto valor = [&]() -> std::string {
      if (i + 1 >= argumentos.size()) {
        erro = "a opção " + a + " precisa de um valor";
        return {};
      }
      return argumentos[++i];
    };
    long n = 0;
    if (a == "--ajuda" || a == "--help") {
      // Reading goes on, so a bad option later in the line still sets `erro`, which main checks
      // before the help request.
      o.ajuda = true;
    } else if (a == "--protocolo") {
      const std::string v = valor();
      // When the value was missing, `erro` is already set, and the test in the other branch keeps
      // that message from being replaced by one about an unknown name.
      if (auto p = ProtocoloDoNome(v)) {
        o.protocolo = *p;
      } else if (erro.empty()) {
        erro = "protocolo desconhecido: " + v;
      }
    } else if (a == "--estado") {
      const std::string v = valor();
      if (auto e = EstadoDoNome(v)) {
        o.estado = *e;
      } else if (erro.empty()) {
        erro = "estado desconhecido: " + v;
      }
    } else if (a == "--porta" || a == "--porta-controle" || a == "--queda-apos" ||
               a == "--velocidade") {
      const std::string v = valor();
      // Leaves the whole loop, as the value was missing and there is nothing to convert.
      if (!erro.empty()) break;
      const bool porta = a == "--porta" || a == "--porta-controle";
      // Numero runs first, so `n` is compared only once it is valid. Ports go from 0 to 65535,
      // which also makes the casts to int below lossless; --queda-apos may be 0 or above 65535,
      // and --velocidade starts at 1.
      if (!Numero(v, n) || n < 0 || (porta && n > 65535) || (a == "--velocidade" && n < 1)) {
        erro = "valor inválido para " + a + ": " + v;
      } else if (a == "--porta") {
        o.porta = static_cast<int>(n);
      } else if (a == "--porta-controle") {
        o.portaControle = static_cast<int>(n);
      } else if (a == "--velocidade") {
        o.velocidade = n;
      } else {
        o.quedaApos = n;
      }
    } else if (a == "--conexao") {
      const std::string v = valor();
      // Both words are checked, so a misspelling is reported instead of quietly meaning "fecha".
      if (v == "mantem" || v == "fecha") {
        o.manterConexao = v == "mantem";
      } else if (erro.empty()) {
        erro = "valor inválido para --conexao: " + v + " (fecha ou mantem)";
      }
    } else if (a == "--endereco") {
      o.endereco = valor();
    } else if (a == "--sem-tcp") {
      o.semTcp = true;
    } else if (a == "--serial") {
      o.serial = true;
    } else if (a == "--link-serial") {
      o.linkSerial = valor();
      // The link points to the pseudo-terminal, so asking for it turns the serial side on without
      // --serial.
      o.serial = true;
    } else if (a == "--dispositivo") {
      o.dispositivo = valor();
    } else if (a == "--pasta") {
      o.pasta = valor();
    } else if (a == "--info") {
      o.info = valor();
    } else if (a == "--fonte") {
      o.fonte = valor();
    } else {
      // Also catches stray words, since there are no positional arguments.
      erro = "opção desconhecida: " + a;
    }
  }
  return o;
}

}  // namespace kelmora::tools
