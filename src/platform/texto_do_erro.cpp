#include "platform/texto_do_erro.h"

#include <cstring>

namespace kelmora::platform {

namespace {

// The errors a shop meets on its printers, its network and its disk.
struct NomeDoErro {
  std::errc condicao;
  const char* nome;
};
constexpr NomeDoErro kNomes[] = {
    {std::errc::connection_refused, "conexão recusada"},
    {std::errc::timed_out, "tempo esgotado"},
    {std::errc::host_unreachable, "endereço inalcançável"},
    {std::errc::network_unreachable, "rede inalcançável"},
    {std::errc::network_down, "rede fora do ar"},
    {std::errc::connection_reset, "conexão interrompida pelo outro lado"},
    {std::errc::connection_aborted, "conexão abortada"},
    {std::errc::broken_pipe, "conexão fechada pelo outro lado"},
    {std::errc::not_connected, "sem conexão"},
    {std::errc::address_not_available, "endereço indisponível nesta máquina"},
    {std::errc::permission_denied, "permissão negada"},
    {std::errc::operation_not_permitted, "operação não permitida"},
    {std::errc::no_such_file_or_directory, "arquivo ou pasta não encontrado"},
    {std::errc::is_a_directory, "é uma pasta"},
    {std::errc::not_a_directory, "um dos nomes do caminho não é uma pasta"},
    {std::errc::no_space_on_device, "sem espaço no disco"},
    {std::errc::read_only_file_system, "disco somente para leitura"},
    {std::errc::file_exists, "já existe"},
    {std::errc::filename_too_long, "nome longo demais"},
    {std::errc::too_many_files_open, "arquivos abertos demais"},
    {std::errc::no_such_device, "dispositivo não encontrado"},
    {std::errc::no_such_device_or_address, "dispositivo ausente ou desligado"},
    {std::errc::device_or_resource_busy, "dispositivo ocupado"},
    {std::errc::io_error, "erro de leitura ou gravação no dispositivo"},
    {std::errc::operation_canceled, "operação cancelada"},
};

// Name resolution and the end of a stream come from the network library in categories of its
// own, with numbers that are not the system's.
const char* NomeDaCategoriaDaRede(const std::error_code& erro) {
  const char* categoria = erro.category().name();
  if (std::strcmp(categoria, "asio.netdb") == 0) return "nome não resolvido";
  if (std::strcmp(categoria, "asio.addrinfo") == 0) return "nome ou porta não resolvidos";
  // asio::error::eof
  if (std::strcmp(categoria, "asio.misc") == 0 && erro.value() == 2) {
    return "conexão fechada pelo outro lado";
  }
  return nullptr;
}

const char* NomeDoErroEmPortugues(const std::error_code& erro) {
  if (const char* nome = NomeDaCategoriaDaRede(erro)) return nome;
  // The network library's system errors carry the system's own numbers in a category that
  // does not compare with std::errc; the standard system category does.
  const std::error_code doSistema = std::strcmp(erro.category().name(), "asio.system") == 0
                                        ? std::error_code(erro.value(), std::system_category())
                                        : erro;
  for (const NomeDoErro& n : kNomes) {
    if (doSistema == n.condicao) return n.nome;
  }
  return nullptr;
}

}  // namespace

std::string TextoDoErro(const std::error_code& erro) {
  return TextoDoErro(erro, erro.message());
}

std::string TextoDoErro(const std::error_code& erro, std::string_view textoDoSistema) {
  const char* nome = NomeDoErroEmPortugues(erro);
  if (nome == nullptr) return std::string(textoDoSistema);
  return std::string(nome) + " (" + std::string(textoDoSistema) + ")";
}

}  // namespace kelmora::platform
