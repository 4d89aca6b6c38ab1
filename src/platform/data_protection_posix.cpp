#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/data_protection.h"
#include "platform/texto_do_erro.h"

namespace kelmora::platform {

namespace {

// Stored form, before Base64: the marker, the nonce, then the secret box (tag and text). The
// marker tells a value of this scheme from plain text that happens to be Base64.
constexpr std::string_view kMarcador = "KP1";

using Chave = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key from memory however the call ends.
struct ChaveSegura {
  Chave bytes{};
  ~ChaveSegura() { sodium_memzero(bytes.data(), bytes.size()); }
};

std::string ErroDoSistema(const std::string& acao, const std::filesystem::path& arquivo) {
  return acao + " " + arquivo.string() + ": " +
         TextoDoErro(std::error_code(errno, std::generic_category()));
}

// Reads the key; false when the file does not exist. Throws ErroProtecao when it exists but
// cannot be read or is not a key.
bool LerChave(const std::filesystem::path& arquivo, Chave& chave) {
  const int fd = open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    throw ErroProtecao(ErroDoSistema("não foi possível ler a chave de proteção", arquivo));
  }
  struct stat estado {};
  ssize_t lidos = -1;
  if (fstat(fd, &estado) == 0 && S_ISREG(estado.st_mode) &&
      estado.st_size == static_cast<off_t>(chave.size())) {
    // A key that others could read is made the owner's alone again.
    if ((estado.st_mode & 077) != 0) fchmod(fd, S_IRUSR | S_IWUSR);
    lidos = read(fd, chave.data(), chave.size());
  }
  close(fd);
  if (lidos != static_cast<ssize_t>(chave.size())) {
    throw ErroProtecao("a chave de proteção " + arquivo.string() + " não é válida");
  }
  return true;
}

// Writes a new key beside the final name and links it into place, which fails when another
// process got there first: then its key is the one used.
void CriarChave(const std::filesystem::path& arquivo, Chave& chave) {
  std::error_code erro;
  std::filesystem::create_directories(arquivo.parent_path(), erro);
  randombytes_buf(chave.data(), chave.size());
  std::filesystem::path temporario = arquivo;
  temporario += ".novo" + std::to_string(getpid()) + "-" + std::to_string(randombytes_random());
  const int fd = open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      S_IRUSR | S_IWUSR);
  if (fd < 0)
    throw ErroProtecao(ErroDoSistema("não foi possível criar a chave de proteção", temporario));
  const bool gravou =
      write(fd, chave.data(), chave.size()) == static_cast<ssize_t>(chave.size()) && fsync(fd) == 0;
  close(fd);
  if (!gravou) {
    unlink(temporario.c_str());
    throw ErroProtecao(ErroDoSistema("não foi possível gravar a chave de proteção", temporario));
  }
  const int ligou = link(temporario.c_str(), arquivo.c_str());
  const int errnoLigacao = errno;
  unlink(temporario.c_str());
  if (ligou != 0) {
    if (errnoLigacao == EEXIST && LerChave(arquivo, chave)) return;
    errno = errnoLigacao;
    throw ErroProtecao(ErroDoSistema("não foi possível criar a chave de proteção", arquivo));
  }
}

}  // namespace

MachineDataProtection::MachineDataProtection(std::filesystem::path raiz) : raiz_(std::move(raiz)) {}

std::string MachineDataProtection::Proteger(std::string_view texto) const {
  if (sodium_init() < 0) throw ErroProtecao("libsodium não pôde ser iniciada");
  const std::filesystem::path arquivo = raiz_ / kArquivoChave;
  ChaveSegura chave;
  if (!LerChave(arquivo, chave.bytes)) CriarChave(arquivo, chave.bytes);

  std::string bruto(kMarcador);
  bruto.resize(kMarcador.size() + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
               texto.size());
  auto* nonce = reinterpret_cast<unsigned char*>(bruto.data() + kMarcador.size());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(texto.data()), texto.size(), nonce,
                        chave.bytes.data());

  std::string base64(sodium_base64_encoded_len(bruto.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(base64.data(), base64.size(),
                    reinterpret_cast<const unsigned char*>(bruto.data()), bruto.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  base64.resize(std::strlen(base64.c_str()));
  return base64;
}

std::optional<std::string> MachineDataProtection::Desproteger(
    std::string_view protegido) const noexcept {
  try {
    if (sodium_init() < 0 || protegido.empty()) return std::nullopt;
    std::string bruto(protegido.size(), '\0');
    std::size_t tamanho = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bruto.data()), bruto.size(),
                          protegido.data(), protegido.size(), nullptr, &tamanho, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
      return std::nullopt;
    }
    bruto.resize(tamanho);
    const std::size_t cabecalho = kMarcador.size() + crypto_secretbox_NONCEBYTES;
    if (bruto.size() < cabecalho + crypto_secretbox_MACBYTES ||
        std::string_view(bruto).substr(0, kMarcador.size()) != kMarcador) {
      return std::nullopt;
    }
    ChaveSegura chave;
    if (!LerChave(raiz_ / kArquivoChave, chave.bytes)) return std::nullopt;
    const auto* nonce = reinterpret_cast<const unsigned char*>(bruto.data() + kMarcador.size());
    std::string texto(bruto.size() - cabecalho - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(texto.data()),
                                   nonce + crypto_secretbox_NONCEBYTES, bruto.size() - cabecalho,
                                   nonce, chave.bytes.data()) != 0) {
      return std::nullopt;
    }
    return texto;
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace kelmora::platform
