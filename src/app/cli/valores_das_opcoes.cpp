/*
 * One table gives each listed option the words that describe its value and the kind of check it
 * gets. The text functions and RecusaDoValorDa search that same table, so a new option needs only
 * a new line there. --modelo is the exception: its words are built from kModelosAceitos, and
 * having no line in the table it is accepted unchecked here.
 */
#include "app/cli/valores_das_opcoes.h"

#include <filesystem>
#include <system_error>

#include "app/cli/modelo_da_linha.h"
#include "platform/arquivo_de_texto.h"
#include "platform/texto_do_erro.h"

namespace kelmora::app {

namespace {

enum class TipoDoValor {
  Texto,        // anything, the empty text included
  Pasta,        // a folder, made when missing
  ArquivoLido,  // a file read whole before the subcommand runs
};

struct ValorDe {
  std::string_view opcao;
  std::string_view valor;
  // Lines of the table that give only two strings take this default, and so are not refused by
  // RecusaDoValorDa.
  TipoDoValor tipo = TipoDoValor::Texto;
};

// Every option of every subcommand that takes a value.
const ValorDe kValores[] = {
    {"--data-dir", "uma pasta", TipoDoValor::Pasta},
    {"--api-url", "o endereço base do serviço (https://...)"},
    {"--ca-file", "um arquivo de certificado (PEM)", TipoDoValor::ArquivoLido},
    {"--usuario", "o usuário do login do KelmoraPDV"},
    {"--email", "o e-mail do login do KelmoraPDV"},
    {"--impressao", "G (agrupar por Grupo) ou I (por Impressora)"},
    {"--tempo-consulta", "um número de segundos, de 30 a 150"},
    {"--situacao-pedido", "ACEITO ou AGUARDANDO"},
    {"--impressora", "uma porta de impressora (TCP:ip:9100, COM1, RAW:Fila)"},
    {"--porta", "uma porta de impressora (TCP:endereço[:porta], COMn, RAW:fila, *, ...)"},
    {"--via", "um número de vias (0 não imprime o comprovante)"},
    {"--pula-linha-rodape", "um número de linhas em branco"},
    {"--mensagem-rodape", "um texto (entre aspas quando tem espaços)"},
    {"--itens", "ao menos um código de item (como 11,12)"},
    {"--grupo", "o código de um grupo de produtos"},
    {"--fila", "o nome de uma fila de impressão do sistema"},
    {"--ticks", "um número inteiro positivo"},
    {"--intervalo", "um número de segundos de 0.001 em diante (como 30 ou 0.5)"},
};

// Exact, case-sensitive match. The pointer leads into the static table, so it stays valid; null
// means the option has no line there.
const ValorDe* Procurar(std::string_view opcao) {
  for (const ValorDe& v : kValores) {
    if (v.opcao == opcao) return &v;
  }
  return nullptr;
}

std::string Entre(const std::string& valor) {
  return "\"" + valor + "\"";
}

}  // namespace

std::string ValorDaOpcao(std::string_view opcao) {
  // The model's list lives with the models.
  if (opcao == "--modelo") return std::string("um modelo de impressora: ") + kModelosAceitos;
  if (const ValorDe* v = Procurar(opcao)) return std::string(v->valor);
  // An option without a line still yields a whole sentence in FaltaOValorDa: "--x precisa de um
  // valor."
  return "um valor";
}

std::string FaltaOValorDa(std::string_view opcao) {
  return std::string(opcao) + " precisa de " + ValorDaOpcao(opcao) + ".";
}

std::optional<RecusaDoValor> RecusaDoValorDa(std::string_view opcao, const std::string& valor) {
  const ValorDe* v = Procurar(opcao);
  if (v == nullptr || v->tipo == TipoDoValor::Texto) return std::nullopt;
  // An empty folder would fall back to the default data folder, an empty file to none.
  if (valor.empty()) return RecusaDoValor{2, FaltaOValorDa(opcao)};
  const std::string nome(opcao);
  std::error_code erro;
  if (v->tipo == TipoDoValor::Pasta) {
    // A folder that does not exist passes, since only an existing path of another kind is refused:
    // a regular file gives exists true and is_directory false, hence status 1. The overloads
    // taking `erro` report a failure by returning false instead of throwing.
    if (std::filesystem::exists(valor, erro) && !std::filesystem::is_directory(valor, erro)) {
      return RecusaDoValor{1, nome + ": " + Entre(valor) + " não é uma pasta."};
    }
    return std::nullopt;
  }
  // The content serves only for these tests and is dropped on return; the subcommand is not handed
  // it.
  const auto conteudo = platform::LerArquivo(valor, erro);
  if (!conteudo) {
    return RecusaDoValor{1, nome + ": não foi possível ler o arquivo " + Entre(valor) + ": " +
                                platform::TextoDoErro(erro) + "."};
  }
  // An empty file is read without error, so it needs its own test and message.
  if (conteudo->empty()) {
    return RecusaDoValor{1, nome + ": o arquivo " + Entre(valor) + " está vazio."};
  }
  return std::nullopt;
}

}  // namespace kelmora::app
