#include "app/cli/executar_programa.h"

#include <algorithm>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/cli/subcomandos.h"
#include "app/cli/valores_das_opcoes.h"
#include "app/release.h"

namespace kelmora::app {

namespace {

// An entry of the program's help: the usage line, then the summary indented under it.
void ListarNaAjuda(std::ostream& ajuda, const Subcomando& subcomando) {
  ajuda << "  " << subcomando.uso << '\n';
  std::istringstream resumo(subcomando.resumo);
  for (std::string linha; std::getline(resumo, linha);) {
    ajuda << "        " << linha << '\n';
  }
}

std::string AjudaDoPrograma(const Subcomando* semSubcomando) {
  const std::vector<Subcomando>& subcomandos = Subcomandos();
  std::ostringstream ajuda;
  if (semSubcomando != nullptr) {
    ajuda << "Uso: ControleImpressaoKelmoraPDV [--data-dir PASTA] [opções]\n"
          << "     ControleImpressaoKelmoraPDV [--data-dir PASTA] SUBCOMANDO [opções]\n";
  } else {
    ajuda << "Uso: ControleImpressaoKelmoraPDV [--data-dir PASTA] SUBCOMANDO [opções]\n";
  }
  for (const Subcomando& modo : subcomandos) {
    if (!modo.modo) continue;
    ajuda << "     ControleImpressaoKelmoraPDV " << modo.nome
          << (modo.opcoes.count("--data-dir") != 0 ? " [--data-dir PASTA]" : "") << " [opções]\n";
  }
  if (semSubcomando != nullptr) {
    ajuda << '\n';
    ListarNaAjuda(ajuda, *semSubcomando);
  }
  for (const Subcomando& modo : subcomandos) {
    if (!modo.modo) continue;
    ajuda << '\n';
    ListarNaAjuda(ajuda, modo);
  }
  ajuda << "\nSubcomandos:\n";
  for (const Subcomando& subcomando : subcomandos) {
    if (!subcomando.modo) ListarNaAjuda(ajuda, subcomando);
  }
  ajuda << "\n"
           "Opções gerais:\n"
           "  --data-dir PASTA   pasta de dados (banco, logs, marcadores, temp)\n"
           "  --versao           mostra a versão\n"
           "  --ajuda            mostra esta ajuda; SUBCOMANDO --ajuda mostra a do subcomando\n";
  return ajuda.str();
}

// Whether `argumentos` holds nothing but options of `modo` with their values (an empty line
// too), and no --data-dir whose value names a subcommand (the folder left out).
bool SoOpcoesDo(const Subcomando& modo, const std::vector<std::string>& argumentos) {
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    const auto igual = a.find('=');
    const std::string nome = a.substr(0, igual);
    if (modo.flags.count(a) != 0) continue;
    if (modo.opcoes.count(nome) == 0) return false;
    if (igual != std::string::npos) continue;
    if (++i >= argumentos.size()) return false;
    const std::string& valor = argumentos[i];
    const auto& subcomandos = Subcomandos();
    if (std::any_of(subcomandos.begin(), subcomandos.end(),
                    [&valor](const Subcomando& s) { return s.nome == valor; })) {
      return false;
    }
  }
  return true;
}

// The command line before it reaches a subcommand or a mode; see ExecutarPrograma.
int Despachar(const std::vector<std::string>& argumentos, std::ostream& saida, std::ostream& erro,
              const Subcomando* semSubcomando) {
  // A mode's flag counts wherever it stands, so the mode gets the whole line.
  for (const Subcomando& modo : Subcomandos()) {
    if (modo.modo &&
        std::find(argumentos.begin(), argumentos.end(), modo.nome) != argumentos.end()) {
      return modo.Executar(argumentos, std::cin, saida, erro);
    }
  }
  if (semSubcomando != nullptr && SoOpcoesDo(*semSubcomando, argumentos)) {
    return semSubcomando->Executar(argumentos, std::cin, saida, erro);
  }
  std::size_t i = 0;
  std::optional<std::string> dataDir;
  // Global options come before the subcommand; the data root is resolved by the subcommands
  // that use it.
  while (i < argumentos.size() && argumentos[i].rfind("--", 0) == 0) {
    const std::string& opcao = argumentos[i];
    if (opcao == "--ajuda" || opcao == "--help") {
      saida << AjudaDoPrograma(semSubcomando);
      return 0;
    }
    if (opcao == "--versao" || opcao == "--version") {
      saida << "ControleImpressaoKelmoraPDV Release " << kRelease << '\n';
      return 0;
    }
    if (opcao == "--data-dir" || opcao.rfind("--data-dir=", 0) == 0) {
      if (opcao == "--data-dir") {
        if (i + 1 < argumentos.size()) dataDir = argumentos[i + 1];
        i += 2;
      } else {
        dataDir = opcao.substr(11);
        ++i;
      }
      // An empty folder name would fall back to the default data folder.
      if (!dataDir || dataDir->empty()) {
        erro << FaltaOValorDa("--data-dir") << "\n\n" << AjudaDoPrograma(semSubcomando);
        return 2;
      }
      continue;
    }
    erro << "Opção desconhecida: " << opcao << "\n\n" << AjudaDoPrograma(semSubcomando);
    return 2;
  }
  const auto& subcomandos = Subcomandos();
  const auto procurar = [&subcomandos](const std::string& nome) {
    return std::find_if(subcomandos.begin(), subcomandos.end(),
                        [&nome](const Subcomando& s) { return !s.modo && s.nome == nome; });
  };
  if (i >= argumentos.size()) {
    // "--data-dir comandas-impressas": the folder was left out and the subcommand taken for it.
    if (dataDir && procurar(*dataDir) != subcomandos.end()) {
      erro << FaltaOValorDa("--data-dir") << " \"" << *dataDir
           << "\" foi tomado como a pasta; escreva --data-dir PASTA " << *dataDir << ".\n\n"
           << AjudaDoPrograma(semSubcomando);
      return 2;
    }
    erro << AjudaDoPrograma(semSubcomando);
    return 2;
  }
  const std::string& nome = argumentos[i];
  const auto subcomando = procurar(nome);
  if (subcomando == subcomandos.end()) {
    erro << "Subcomando desconhecido: " << nome << "\n\n" << AjudaDoPrograma(semSubcomando);
    return 2;
  }
  std::vector<std::string> resto(argumentos.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                 argumentos.end());
  // The subcommand's own --data-dir, coming later, still wins.
  if (dataDir && subcomando->opcoes.count("--data-dir") != 0) {
    resto.insert(resto.begin(), {"--data-dir", *dataDir});
  }
  return subcomando->Executar(resto, std::cin, saida, erro);
}

}  // namespace

int ExecutarPrograma(const std::vector<std::string>& argumentos, std::ostream& saida,
                     std::ostream& erro, const Subcomando* semSubcomando) {
  try {
    return Despachar(argumentos, saida, erro, semSubcomando);
  } catch (...) {
    return FalhaInesperada("ControleImpressaoKelmoraPDV: ", erro);
  }
}

}  // namespace kelmora::app
