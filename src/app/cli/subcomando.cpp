/*
 * Takes a command line through a fixed series of checks and runs the subcommand's own action once
 * they pass. The order is the shape of the line, help, required options, positional count and
 * option values, and the first refusal ends the run with its exit status. An exception from the
 * checks or the action goes to a shared handler that turns it into a message and status 1.
 */
#include "app/cli/subcomando.h"

#include <exception>
#include <ostream>
#include <system_error>

#include "app/cli/valores_das_opcoes.h"
#include "platform/texto_do_erro.h"

namespace kelmora::app {

int FalhaInesperada(const std::string& prefixo, std::ostream& erro) {
  erro << prefixo << "falha inesperada: ";
  try {
    // Rethrows what the caller's catch block is handling so it can be sorted by type; with no
    // exception active this would end the program through std::terminate. std::system_error is
    // tried first because it derives from std::exception, whose handler would otherwise take it.
    throw;
  } catch (const std::system_error& e) {
    erro << platform::TextoDoErro(e.code(), e.what());
  } catch (const std::exception& e) {
    erro << e.what();
  } catch (...) {
    erro << "erro sem descrição";
  }
  erro << ".\n";
  erro.flush();
  return 1;
}

int Subcomando::Executar(const std::vector<std::string>& argumentos, std::istream& entrada,
                         std::ostream& saida, std::ostream& erro) const {
  // A mode is not named as a word of its own, so its messages stand alone.
  const std::string prefixo = modo ? "" : nome + ": ";
  try {
    std::set<std::string> todasAsFlags = flags;
    todasAsFlags.insert({"--ajuda", "--help"});
    const CommandLine linha(argumentos, opcoes, todasAsFlags);
    const auto recusar = [&](const std::string& mensagem) {
      erro << prefixo << mensagem << "\n\n" << ajuda;
      return 2;
    };

    if (!linha.Valido()) {
      return recusar(linha.SemValor() ? FaltaOValorDa(*linha.SemValor()) : linha.Erro());
    }
    // Checked before the required options, so asking for help needs none of them, but after
    // Valido(), so a malformed line is refused even with --ajuda.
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
        // The index is in range because size() is above the maximum: with a maximum of 0 and the
        // argument foo, the default text becomes "argumento inesperado: foo".
        mensagem.replace(marca, 2, posicionais[maximoPosicionais]);
      }
      return recusar(mensagem);
    }
    // The folders and files the line names, before the action starts on them.
    for (const std::string& opcao : opcoes) {
      const auto valor = linha.Valor(opcao);
      if (!valor) continue;
      if (const auto recusa = RecusaDoValorDa(opcao, *valor)) {
        if (recusa->status == 2) return recusar(recusa->mensagem);
        erro << prefixo << recusa->mensagem << "\n";
        return recusa->status;
      }
    }
    return acao(linha, entrada, saida, erro);
  } catch (...) {
    return FalhaInesperada(prefixo, erro);
  }
}

}  // namespace kelmora::app
