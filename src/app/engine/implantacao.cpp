/*
 * Reads the deployment file once and lays its members over the defaults of the struct. Carregar
 * returns the plain defaults when there is no file, throws when the content is not a JSON object,
 * and otherwise takes the members one by one.
 */
#include "app/engine/implantacao.h"

#include <stdexcept>

#include "api/capturar_valor_json.h"
#include "platform/arquivo_de_texto.h"

namespace kelmora::app {

std::filesystem::path Implantacao::Caminho(const platform::DataRoot& raiz) {
  return raiz.PastaPrograma() / kArquivo;
}

Implantacao Implantacao::Carregar(const platform::DataRoot& raiz) {
  Implantacao implantacao;
  const std::filesystem::path arquivo = Caminho(raiz);
  std::error_code erro;
  // This overload reports through `erro` instead of throwing; a path that cannot be examined
  // yields false and so also ends in the defaults.
  if (!std::filesystem::exists(arquivo, erro)) return implantacao;
  const auto texto = platform::LerArquivo(arquivo);
  const auto json = texto ? api::LerJson(*texto) : std::nullopt;
  // An unreadable file, broken JSON and valid JSON that is not an object, such as a list, end in
  // the same exception.
  if (!json || !json->EObjeto()) {
    throw std::runtime_error("O arquivo de implantação " + arquivo.string() +
                             " não é um objeto JSON válido.");
  }
  auto texto_ = [&](const char* nome, std::string& destino) {
    // Only an absent member keeps the default; one that is present replaces it with whatever the
    // conversion yields.
    if (json->Membro(nome) != nullptr) destino = api::CapturarValorJson(*json, nome);
  };
  auto numero = [&](const char* nome, long& destino) {
    if (json->Membro(nome) != nullptr) destino = api::CapturarValorJsonI(*json, nome);
  };
  texto_("enderecoProducao", implantacao.enderecoProducao);
  texto_("enderecoHomologacao", implantacao.enderecoHomologacao);
  texto_("usuarioTeste", implantacao.usuarioTeste);
  texto_("senhaTeste", implantacao.senhaTeste);
  texto_("emailTeste", implantacao.emailTeste);
  texto_("hostMapas", implantacao.hostMapas);
  texto_("arquivoCA", implantacao.arquivoCA);
  // The numbers are stored as written, without a range check. Limits are applied at the point of
  // use, as EstadoDoControlador does for the printer log and the connection wait.
  numero("tempoConexaoMs", implantacao.tempoConexaoMs);
  numero("tempoTotalMs", implantacao.tempoTotalMs);
  numero("copiasDeSeguranca", implantacao.copiasDeSeguranca);
  numero("logImpressoraBytes", implantacao.logImpressoraBytes);
  numero("logImpressoraArquivos", implantacao.logImpressoraArquivos);
  numero("diasDeLogDeAtividades", implantacao.diasDeLogDeAtividades);
  numero("esperaDoFimDaConexaoMs", implantacao.esperaDoFimDaConexaoMs);
  return implantacao;
}

}  // namespace kelmora::app
