/*
 * Builds the operator's message for a run that left a new, empty store in place of a damaged one,
 * ending in the command line that enters the settings again.
 */
#include "app/cli/texto_do_banco_recriado.h"

namespace kelmora::app {

std::optional<std::string> TextoDoBancoRecriado(
    const platform::DataRoot& raiz, const std::optional<store::SubstituicaoDoBanco>& recuperacao) {
  // A replacement flagged feitaPorOutro gives no text either; past this line `recuperacao` holds a
  // value and can be dereferenced.
  if (!recuperacao || recuperacao->restaurada || recuperacao->feitaPorOutro) return std::nullopt;
  // The list may be empty, so front() is reached only after the test; of several kept files only
  // the first is named.
  const std::string guardado = recuperacao->guardados.empty()
                                   ? std::string("(o arquivo já não existia)")
                                   : recuperacao->guardados.front().string();
  return "O banco local " + raiz.ArquivoBanco().string() +
         " estava danificado e não havia cópia de segurança boa em " +
         recuperacao->pastaDeCopias.string() + ": a cópia danificada foi guardada em " + guardado +
         " e um banco novo foi criado. As configurações precisam ser informadas de novo com:\n"
         "  ControleImpressaoKelmoraPDV configurar --data-dir " +
         raiz.Raiz().string() + " --usuario USUARIO --email EMAIL --senha-stdin [opções]\n";
}

}  // namespace kelmora::app
