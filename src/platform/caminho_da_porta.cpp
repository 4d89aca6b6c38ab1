/*
 * Recognises port and shared printer names and turns a port into the path to open.
 * PortaDeDispositivoDoNome parses the text into a type, a number and an upper-case name;
 * CaminhoDaPorta then builds the path from type and number by the rules of the given system.
 * EhImpressoraCompartilhada is a separate test on the text alone.
 */
#include <cctype>
#include <system_error>

#include "platform/caminho_da_porta.h"
#include "platform/data_root.h"

namespace kelmora::platform {

namespace {

constexpr std::string_view kPrefixoDeDispositivo = "\\\\.\\";

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative values other than EOF, hence the casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// 1 to 9999, digits only, no leading zero; 0 otherwise.
int Numero(std::string_view digitos) {
  // Four digits at most keep the value in range, and since "0" is refused as a leading zero, 0 is
  // free to mean no number.
  if (digitos.empty() || digitos.size() > 4 || digitos.front() == '0') return 0;
  int numero = 0;
  for (char c : digitos) {
    if (c < '0' || c > '9') return 0;
    numero = numero * 10 + (c - '0');
  }
  return numero;
}

// The entry of `pastaPortas` named `nome` in any letter case.
std::optional<std::filesystem::path> LinkDaPorta(const std::string& nome,
                                                 const std::filesystem::path& pastaPortas) {
  // The marker test only tells that the name exists; the loop finds the entry as it is spelled on
  // disk, which a case-sensitive file system needs.
  if (!DataRoot::MarcadorExiste(pastaPortas, nome)) return std::nullopt;
  std::error_code erro;
  for (const auto& entrada : std::filesystem::directory_iterator(pastaPortas, erro)) {
    if (IguaisSemCaixa(entrada.path().filename().string(), nome)) return entrada.path();
  }
  return std::nullopt;
}

bool ParteDoCompartilhamento(std::string_view parte) {
  if (parte.empty() || parte == "." || parte == "..") return false;
  for (char c : parte) {
    if (static_cast<unsigned char>(c) < ' ' ||
        std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) {
      // A backslash counts here, so "\\HOST\A\B" fails on its second part, "A\B".
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<PortaDeDispositivo> PortaDeDispositivoDoNome(std::string_view texto) {
  const bool namespaceDeDispositivo =
      texto.size() > kPrefixoDeDispositivo.size() &&
      texto.substr(0, kPrefixoDeDispositivo.size()) == kPrefixoDeDispositivo;
  const std::string_view nome =
      namespaceDeDispositivo ? texto.substr(kPrefixoDeDispositivo.size()) : texto;
  // Three letters and at least one digit; this also keeps the substr(3) below within the text.
  if (nome.size() < 4) return std::nullopt;
  PortaDeDispositivo porta{};
  if (IguaisSemCaixa(nome.substr(0, 3), "COM")) {
    porta.tipo = PortaDeDispositivo::Tipo::Serial;
  } else if (IguaisSemCaixa(nome.substr(0, 3), "LPT") && !namespaceDeDispositivo) {
    porta.tipo = PortaDeDispositivo::Tipo::Paralela;
  } else {
    return std::nullopt;
  }
  porta.numero = Numero(nome.substr(3));
  if (porta.numero == 0) return std::nullopt;
  // Keeps the prefix if there was one: "\\.\com10" becomes "\\.\COM10" with number 10.
  porta.nome = std::string(texto);
  for (char& c : porta.nome)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return porta;
}

std::string CaminhoDaPorta(const PortaDeDispositivo& porta,
                           const std::filesystem::path& pastaPortas, SistemaDasPortas sistema) {
  const bool serial = porta.tipo == PortaDeDispositivo::Tipo::Serial;
  // Built anew rather than taken from porta.nome, which may already hold the prefix added below.
  const std::string nome = (serial ? "COM" : "LPT") + std::to_string(porta.numero);
  if (sistema == SistemaDasPortas::Windows) {
    // COM10 and above open only through the device namespace; every port does.
    return std::string(kPrefixoDeDispositivo) + nome;
  }
  if (auto link = LinkDaPorta(nome, pastaPortas)) return link->string();
  // Device numbers start at 0: COM1 is /dev/ttyS0 and LPT2 is /dev/lp1.
  return (serial ? "/dev/ttyS" : "/dev/lp") + std::to_string(porta.numero - 1);
}

bool EhImpressoraCompartilhada(std::string_view texto) {
  if (texto.size() < 2 || texto.substr(0, 2) != "\\\\") return false;
  texto.remove_prefix(2);
  const std::size_t barra = texto.find('\\');
  // Without a second separator there is a host but no share; "\\HOST\" passes here and fails on
  // its empty second part.
  if (barra == std::string_view::npos) return false;
  return ParteDoCompartilhamento(texto.substr(0, barra)) &&
         ParteDoCompartilhamento(texto.substr(barra + 1));
}

}  // namespace kelmora::platform
