/*
 * Makes a self-signed RSA certificate and its key as two PEM files, or hands back the paths of a
 * pair already on disk. The certificate is built in memory, extended, signed last and then written
 * through one helper that turns a failed open or write into an exception. OpenSSL objects sit in
 * owning pointers, so a throw midway still frees them.
 */
#include "certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kelmora::simulador {

namespace {

template <typename T, void (*Liberar)(T*)>
struct Deleter {
  void operator()(T* p) const { Liberar(p); }
};
using Chave = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificado = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// The context names x as both issuer and subject, as a self-signed certificate needs. X509_add_ext
// stores a copy, so ext is still ours to free.
void Extensao(X509* x, int nid, const char* valor) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
  if (ext == nullptr) throw std::runtime_error("extensão de certificado inválida");
  X509_add_ext(x, ext, -1);
  X509_EXTENSION_free(ext);
}

// `escrever` must return 1 on success, as OpenSSL's PEM writers do. The file is closed before that
// result is checked, so a failed write does not leak the handle.
void Gravar(const std::filesystem::path& caminho, bool privado,
            const std::function<int(FILE*)>& escrever) {
  FILE* f = std::fopen(caminho.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("não foi possível gravar " + caminho.string());
  if (privado) {
    std::filesystem::permissions(
        caminho, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  const int ok = escrever(f);
  std::fclose(f);
  if (ok != 1) throw std::runtime_error("falha ao escrever " + caminho.string());
}

}  // namespace

ArquivosCertificado GarantirCertificado(const std::filesystem::path& pasta) {
  ArquivosCertificado arquivos{pasta / "cert.pem", pasta / "key.pem"};
  // Existing files are returned unread; if either is missing, both are made anew, since a key and
  // certificate from different runs would not match.
  if (std::filesystem::exists(arquivos.certificado) && std::filesystem::exists(arquivos.chave)) {
    return arquivos;
  }
  std::filesystem::create_directories(pasta);

  Chave chave(EVP_RSA_gen(2048));
  if (!chave) throw std::runtime_error("não foi possível gerar a chave RSA");
  Certificado x(X509_new());
  // X.509 versions count from zero, so 2 means v3, the version that allows extensions.
  X509_set_version(x.get(), 2);
  long serial = 0;
  RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
  // The mask keeps 31 bits, so the serial is never negative.
  ASN1_INTEGER_set(X509_get_serialNumber(x.get()), serial & 0x7FFFFFFF);
  // Starting an hour back tolerates a client whose clock runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x.get()), 10L * 365 * 24 * 3600);
  X509_set_pubkey(x.get(), chave.get());
  X509_NAME* nome = X509_get_subject_name(x.get());
  X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Simulador KelmoraPDV"), -1, -1,
                             0);
  X509_set_issuer_name(x.get(), nome);
  Extensao(x.get(), NID_basic_constraints, "critical,CA:TRUE");
  Extensao(x.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment,keyCertSign");
  Extensao(x.get(), NID_ext_key_usage, "serverAuth");
  Extensao(x.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
  // The signature covers every field set above, so any later change to x would invalidate it.
  if (X509_sign(x.get(), chave.get(), EVP_sha256()) == 0) {
    throw std::runtime_error("não foi possível assinar o certificado");
  }
  // The null cipher leaves the key unencrypted, so loading it needs no passphrase.
  Gravar(arquivos.chave, true, [&](FILE* f) {
    return PEM_write_PrivateKey(f, chave.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  Gravar(arquivos.certificado, false, [&](FILE* f) { return PEM_write_X509(f, x.get()); });
  return arquivos;
}

}  // namespace kelmora::simulador
