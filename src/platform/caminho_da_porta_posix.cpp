#include <cctype>
#include <system_error>

#include "platform/caminho_da_porta.h"
#include "platform/data_root.h"

namespace kelmora::platform {

namespace {

std::string SemPrefixoDeDispositivo(std::string_view nome) {
  if (nome.rfind("\\\\.\\", 0) == 0) nome.remove_prefix(4);
  return std::string(nome);
}

// The number after the three-letter prefix ("COM3" -> 3), or 0.
int NumeroDaPorta(const std::string& nome) {
  if (nome.size() < 4) return 0;
  int numero = 0;
  for (std::size_t i = 3; i < nome.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(nome[i])) || numero > 9999) return 0;
    numero = numero * 10 + (nome[i] - '0');
  }
  return numero;
}

std::string Caminho(std::string_view nome, const std::filesystem::path& pastaPortas,
                    const char* prefixoDispositivo) {
  const std::string limpo = SemPrefixoDeDispositivo(nome);
  if (!limpo.empty() && limpo.find('/') == std::string::npos &&
      DataRoot::MarcadorExiste(pastaPortas, limpo)) {
    std::error_code erro;
    for (const auto& entrada : std::filesystem::directory_iterator(pastaPortas, erro)) {
      const std::string arquivo = entrada.path().filename().string();
      if (arquivo.size() != limpo.size()) continue;
      bool igual = true;
      for (std::size_t i = 0; i < arquivo.size() && igual; ++i) {
        igual = std::toupper(static_cast<unsigned char>(arquivo[i])) ==
                std::toupper(static_cast<unsigned char>(limpo[i]));
      }
      if (igual) return entrada.path().string();
    }
  }
  const int numero = NumeroDaPorta(limpo);
  if (numero < 1) return (pastaPortas / limpo).string();
  return std::string(prefixoDispositivo) + std::to_string(numero - 1);
}

}  // namespace

std::string CaminhoDaPortaSerial(std::string_view nome, const std::filesystem::path& pastaPortas) {
  return Caminho(nome, pastaPortas, "/dev/ttyS");
}

std::string CaminhoDaPortaParalela(std::string_view nome,
                                   const std::filesystem::path& pastaPortas) {
  return Caminho(nome, pastaPortas, "/dev/lp");
}

}  // namespace kelmora::platform
