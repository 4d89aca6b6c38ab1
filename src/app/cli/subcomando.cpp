#include "app/cli/subcomando.h"

#include <ostream>

namespace kelmora::app {

int Subcomando::Executar(const std::vector<std::string>& argumentos, std::istream& entrada,
                         std::ostream& saida, std::ostream& erro) const {
  std::set<std::string> todasAsFlags = flags;
  todasAsFlags.insert({"--ajuda", "--help"});
  const CommandLine linha(argumentos, opcoes, todasAsFlags);
  // A mode is not named as a word of its own, so its messages stand alone.
  const std::string prefixo = modo ? "" : nome + ": ";
  const auto recusar = [&](const std::string& mensagem) {
    erro << prefixo << mensagem << "\n\n" << ajuda;
    return 2;
  };

  if (!linha.Valido()) return recusar(linha.Erro());
  if (linha.Flag("--ajuda") || linha.Flag("--help")) {
    saida << ajuda;
    return 0;
  }
  for (const std::string& opcao : obrigatorias) {
    if (!linha.Valor(opcao)) return recusar(faltaObrigatoria);
  }
  const std::vector<std::string>& posicionais = linha.Posicionais();
  if (posicionais.size() < minimoPosicionais) return recusar(faltaPosicional);
  if (posicionais.size() > maximoPosicionais) {
    std::string mensagem = sobraPosicional;
    if (const auto marca = mensagem.find("{}"); marca != std::string::npos) {
      mensagem.replace(marca, 2, posicionais[maximoPosicionais]);
    }
    return recusar(mensagem);
  }
  return acao(linha, entrada, saida, erro);
}

}  // namespace kelmora::app
