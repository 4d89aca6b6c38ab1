#include <windows.h>
// after windows.h, which they need
#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/http_do_sistema.h"
#include "platform/texto_largo_win32.h"

// One HTTP exchange through WinHTTP, so that TLS, the certificate store and the proxy settings
// are the workstation's own and nothing is shipped beside the program. It behaves as the
// libcurl transport does elsewhere: the same time-outs and answer limit, no redirect followed,
// no cookies kept, and errors that name the request and the failed step.
namespace kelmora::platform {

namespace {

using Relogio = std::chrono::steady_clock;

std::string Estreito(const wchar_t* texto, std::size_t tamanho) {
  if (tamanho == 0) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, texto, static_cast<int>(tamanho), nullptr, 0,
                                    nullptr, nullptr);
  std::string saida(static_cast<std::size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, texto, static_cast<int>(tamanho), saida.data(), n, nullptr,
                      nullptr);
  return saida;
}

// The system's words for a WinHTTP or Windows error code, in the workstation's language.
std::string MensagemDoSistema(DWORD codigo) {
  wchar_t* texto = nullptr;
  DWORD origem =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  HMODULE winhttp = GetModuleHandleW(L"winhttp.dll");
  if (winhttp != nullptr) origem |= FORMAT_MESSAGE_FROM_HMODULE;
  const DWORD n =
      FormatMessageW(origem, winhttp, codigo, 0, reinterpret_cast<LPWSTR>(&texto), 0, nullptr);
  std::string mensagem = n > 0 ? Estreito(texto, n) : std::string();
  if (texto != nullptr) LocalFree(texto);
  while (!mensagem.empty() && (mensagem.back() == '\r' || mensagem.back() == '\n' ||
                               mensagem.back() == ' ' || mensagem.back() == '.')) {
    mensagem.pop_back();
  }
  if (!mensagem.empty()) return mensagem;
  // Systems whose winhttp.dll carries no texts (Wine) still say what happened.
  switch (codigo) {
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT:
      return "tempo esgotado";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "nome do servidor não encontrado";
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return "não foi possível conectar ao servidor";
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return "conexão interrompida";
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      return "resposta inválida do servidor";
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
      return "erro no canal seguro (TLS)";
    case ERROR_WINHTTP_SECURE_FAILURE:
      return "certificado do servidor recusado";
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
      return "o certificado não é do nome do servidor";
    case ERROR_WINHTTP_SECURE_INVALID_CA:
      return "autoridade certificadora desconhecida";
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
      return "certificado fora da validade";
    default:
      return "erro desconhecido";
  }
}

std::string Hex(DWORD valor) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "0x%08lX", static_cast<unsigned long>(valor));
  return texto;
}

// "WinHttpSendRequest: erro 12029 (A connection with the server could not be established)";
// codes of the HRESULT kind in hexadecimal, as the system's documentation gives them.
std::string TextoDaFalha(const char* etapa, DWORD codigo) {
  const std::string numero = codigo > 0xFFFF ? Hex(codigo) : std::to_string(codigo);
  return std::string(etapa) + ": erro " + numero + " (" + MensagemDoSistema(codigo) + ")";
}

// Closes a WinHTTP handle on the way out, unless it was closed already.
struct Alca {
  HINTERNET h = nullptr;
  Alca() = default;
  explicit Alca(HINTERNET alca) : h(alca) {}
  ~Alca() {
    if (h != nullptr) WinHttpCloseHandle(h);
  }
  Alca(const Alca&) = delete;
  Alca& operator=(const Alca&) = delete;
};

// One WinHTTP session for the whole process: its pool keeps connections and TLS sessions open
// between requests, so the confirmation after each ticket does not pay for a new handshake.
// Proxies as the system has them: Windows 8.1 and later resolve them per request (automatic
// configuration included); older systems take the configured proxy.
HINTERNET Sessao() {
  // Never closed: requests may still run on other threads while the program ends.
  static const HINTERNET unica = [] {
    const wchar_t* agente = L"ControleImpressaoKelmoraPDV";
    HINTERNET s = WinHttpOpen(agente, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0);
    if (s == nullptr) {
      s = WinHttpOpen(agente, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                      WINHTTP_NO_PROXY_BYPASS, 0);
    }
    if (s != nullptr) {
      // TLS 1.2 and 1.3 where the system has them; systems without 1.3 refuse the flag.
      DWORD protocolos = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
      if (!WinHttpSetOption(s, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocolos, sizeof protocolos)) {
        protocolos = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
        WinHttpSetOption(s, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocolos, sizeof protocolos);
      }
    }
    return s;
  }();
  return unica;
}

// The extra certificate authorities of `--ca-file` (a PEM file, one or more certificates) in a
// memory store.
struct ArmazemDeCertificados {
  HCERTSTORE h = nullptr;
  ~ArmazemDeCertificados() {
    if (h != nullptr) CertCloseStore(h, 0);
  }
};

// Fills `armazem` from the PEM file; an empty text when it worked, else what went wrong.
std::string CarregarCA(const std::string& arquivo, ArmazemDeCertificados& armazem) {
  std::ifstream entrada(std::filesystem::path(Largo(arquivo)), std::ios::binary);
  if (!entrada) return "arquivo de CA " + arquivo + " não pôde ser lido";
  const std::string pem((std::istreambuf_iterator<char>(entrada)),
                        std::istreambuf_iterator<char>());
  armazem.h = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, CERT_STORE_CREATE_NEW_FLAG, nullptr);
  if (armazem.h == nullptr) return TextoDaFalha("CertOpenStore", GetLastError());
  static constexpr std::string_view kInicio = "-----BEGIN CERTIFICATE-----";
  static constexpr std::string_view kFim = "-----END CERTIFICATE-----";
  int certificados = 0;
  for (std::size_t de = pem.find(kInicio); de != std::string::npos; de = pem.find(kInicio, de)) {
    const std::size_t fim = pem.find(kFim, de);
    if (fim == std::string::npos) break;
    const std::string bloco = pem.substr(de, fim + kFim.size() - de);
    de = fim + kFim.size();
    DWORD tamanho = 0;
    if (!CryptStringToBinaryA(bloco.c_str(), static_cast<DWORD>(bloco.size()),
                              CRYPT_STRING_BASE64HEADER, nullptr, &tamanho, nullptr, nullptr)) {
      return "arquivo de CA " + arquivo + ": " +
             TextoDaFalha("CryptStringToBinaryA", GetLastError());
    }
    std::string der(tamanho, '\0');
    if (!CryptStringToBinaryA(bloco.c_str(), static_cast<DWORD>(bloco.size()),
                              CRYPT_STRING_BASE64HEADER, reinterpret_cast<BYTE*>(der.data()),
                              &tamanho, nullptr, nullptr)) {
      return "arquivo de CA " + arquivo + ": " +
             TextoDaFalha("CryptStringToBinaryA", GetLastError());
    }
    PCCERT_CONTEXT certificado =
        CertCreateCertificateContext(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING,
                                     reinterpret_cast<const BYTE*>(der.data()), tamanho);
    if (certificado == nullptr) {
      return "arquivo de CA " + arquivo + ": " +
             TextoDaFalha("CertCreateCertificateContext", GetLastError());
    }
    const BOOL posto =
        CertAddCertificateContextToStore(armazem.h, certificado, CERT_STORE_ADD_ALWAYS, nullptr);
    const DWORD erro = GetLastError();
    CertFreeCertificateContext(certificado);
    if (!posto) {
      return "arquivo de CA " + arquivo + ": " +
             TextoDaFalha("CertAddCertificateContextToStore", erro);
    }
    ++certificados;
  }
  if (certificados == 0) return "arquivo de CA " + arquivo + " não tem certificado PEM";
  return {};
}

// Frees what a chain check took.
struct Cadeia {
  PCCERT_CONTEXT servidor = nullptr;
  HCERTCHAINENGINE motor = nullptr;
  PCCERT_CHAIN_CONTEXT cadeia = nullptr;
  Cadeia() = default;
  Cadeia(const Cadeia&) = delete;
  Cadeia& operator=(const Cadeia&) = delete;
  ~Cadeia() {
    if (cadeia != nullptr) CertFreeCertificateChain(cadeia);
    if (motor != nullptr) CertFreeCertificateChainEngine(motor);
    if (servidor != nullptr) CertFreeCertificateContext(servidor);
  }
};

// `cadeia` checked as a TLS server's for `host` (its name included), with `bandeiras` of the
// policy. Empty text when it holds.
std::string PoliticaDeServidor(PCCERT_CHAIN_CONTEXT cadeia, const std::wstring& host,
                               DWORD bandeiras) {
  std::wstring nome = host;
  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof ssl;
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.pwszServerName = nome.data();
  CERT_CHAIN_POLICY_PARA politica{};
  politica.cbSize = sizeof politica;
  politica.dwFlags = bandeiras;
  politica.pvExtraPolicyPara = &ssl;
  CERT_CHAIN_POLICY_STATUS situacao{};
  situacao.cbSize = sizeof situacao;
  if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, cadeia, &politica, &situacao)) {
    return TextoDaFalha("CertVerifyCertificateChainPolicy", GetLastError());
  }
  if (situacao.dwError != 0) {
    return TextoDaFalha("CertVerifyCertificateChainPolicy", situacao.dwError);
  }
  return {};
}

// The chain of `servidor` built by `motor` (null: the system's) and checked as a TLS server's
// for `host`. Empty text when it holds.
std::string VerificarCadeia(HCERTCHAINENGINE motor, PCCERT_CONTEXT servidor,
                            const std::wstring& host) {
  Cadeia c;
  CERT_CHAIN_PARA parametros{};
  parametros.cbSize = sizeof parametros;
  // The intermediates the server sent travel in the certificate's own store.
  if (!CertGetCertificateChain(motor, servidor, nullptr, servidor->hCertStore, &parametros, 0,
                               nullptr, &c.cadeia)) {
    return TextoDaFalha("CertGetCertificateChain", GetLastError());
  }
  return PoliticaDeServidor(c.cadeia, host, 0);
}

// The chain of `servidor` built with the extra authorities `raizes` at hand: it must end in
// one of them, with no other fault, and name `host`. Empty text when it holds.
std::string VerificarComRaizAvulsa(PCCERT_CONTEXT servidor, const std::wstring& host,
                                   HCERTSTORE raizes) {
  ArmazemDeCertificados colecao;
  colecao.h = CertOpenStore(CERT_STORE_PROV_COLLECTION, 0, 0, 0, nullptr);
  if (colecao.h == nullptr) return TextoDaFalha("CertOpenStore", GetLastError());
  CertAddStoreToCollection(colecao.h, raizes, 0, 0);
  if (servidor->hCertStore != nullptr)
    CertAddStoreToCollection(colecao.h, servidor->hCertStore, 0, 0);
  Cadeia c;
  CERT_CHAIN_PARA parametros{};
  parametros.cbSize = sizeof parametros;
  if (!CertGetCertificateChain(nullptr, servidor, nullptr, colecao.h, &parametros, 0, nullptr,
                               &c.cadeia)) {
    return TextoDaFalha("CertGetCertificateChain", GetLastError());
  }
  const CERT_SIMPLE_CHAIN* simples = c.cadeia->cChain > 0 ? c.cadeia->rgpChain[0] : nullptr;
  if (simples == nullptr || simples->cElement == 0) return "cadeia de certificados vazia";
  const DWORD faltas = simples->TrustStatus.dwErrorStatus & ~DWORD{CERT_TRUST_IS_UNTRUSTED_ROOT};
  if (faltas != 0) return "cadeia de certificados inválida (estado " + Hex(faltas) + ")";
  PCCERT_CONTEXT raiz = simples->rgpElement[simples->cElement - 1]->pCertContext;
  PCCERT_CONTEXT achada = CertFindCertificateInStore(
      raizes, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, CERT_FIND_EXISTING, raiz, nullptr);
  if (achada == nullptr) return "a cadeia não termina numa autoridade do arquivo de CA";
  CertFreeCertificateContext(achada);
  return PoliticaDeServidor(c.cadeia, host, CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG);
}

// The server's certificate, which the handshake let through whatever its root, checked for
// the host name against the system's roots and, failing those, against the extra authorities
// alone (the only roots of a private chain engine). Empty text when it holds.
std::string VerificarComCA(HINTERNET requisicao, const std::wstring& host, HCERTSTORE raizes) {
  Cadeia c;
  DWORD tamanho = sizeof c.servidor;
  if (!WinHttpQueryOption(requisicao, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &c.servidor, &tamanho) ||
      c.servidor == nullptr) {
    return "certificado do servidor indisponível: " +
           TextoDaFalha("WINHTTP_OPTION_SERVER_CERT_CONTEXT", GetLastError());
  }
  if (VerificarCadeia(nullptr, c.servidor, host).empty()) return {};
  CERT_CHAIN_ENGINE_CONFIG configuracao{};
  configuracao.cbSize = sizeof configuracao;
  configuracao.hExclusiveRoot = raizes;
  std::string motivo;
  if (CertCreateCertificateChainEngine(&configuracao, &c.motor)) {
    motivo = VerificarCadeia(c.motor, c.servidor, host);
  } else {
    // Systems without exclusive roots: the chain is built with the extra authorities at
    // hand, and must end in one of them.
    motivo = VerificarComRaizAvulsa(c.servidor, host, raizes);
  }
  if (motivo.empty()) return {};
  return "certificado do servidor recusado (nem o sistema nem o arquivo de CA o validam): " +
         motivo;
}

// Why the system refused the server's certificate, in a technician's words.
std::string FalhaDeCertificado(DWORD bandeiras) {
  static constexpr std::pair<DWORD, const char*> kMotivos[] = {
      {WINHTTP_CALLBACK_STATUS_FLAG_CERT_REV_FAILED, "revogação não verificada"},
      {WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CERT, "certificado inválido"},
      {WINHTTP_CALLBACK_STATUS_FLAG_CERT_REVOKED, "certificado revogado"},
      {WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA, "autoridade certificadora desconhecida"},
      {WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID, "nome do certificado não é o do servidor"},
      {WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID, "certificado fora da validade"},
      {WINHTTP_CALLBACK_STATUS_FLAG_SECURITY_CHANNEL_ERROR, "erro do canal seguro"},
  };
  std::string texto;
  for (const auto& [bandeira, motivo] : kMotivos) {
    if ((bandeiras & bandeira) == 0) continue;
    if (!texto.empty()) texto += ", ";
    texto += motivo;
  }
  return texto;
}

// What one request's status callback needs and finds: with an extra authority, the server's
// certificate is checked as soon as the TLS handshake is done, when the request is about to
// leave, and a peer that fails is cut off there (Windows cancels the send; Wine sends it all
// the same, and the answer is refused afterwards); a handshake the system refused leaves why.
struct VerificacaoDoPar {
  std::wstring host;
  HCERTSTORE raizes = nullptr;
  std::atomic<bool> verificado{false};
  std::atomic<bool> recusado{false};
  std::atomic<DWORD> falhaTls{0};
  std::string motivo;
};

void CALLBACK AoEnviar(HINTERNET requisicao, DWORD_PTR contexto, DWORD estado, LPVOID informacao,
                       DWORD tamanho) {
  if (contexto == 0) return;
  auto* v = reinterpret_cast<VerificacaoDoPar*>(contexto);
  if (estado == WINHTTP_CALLBACK_STATUS_SECURE_FAILURE) {
    if (informacao != nullptr && tamanho >= sizeof(DWORD)) {
      v->falhaTls = *static_cast<const DWORD*>(informacao);
    }
    return;
  }
  if (estado != WINHTTP_CALLBACK_STATUS_SENDING_REQUEST || v->raizes == nullptr) return;
  if (v->verificado || v->recusado) return;
  std::string motivo = VerificarComCA(requisicao, v->host, v->raizes);
  if (motivo.empty()) {
    v->verificado = true;
  } else {
    v->motivo = std::move(motivo);
    v->recusado = true;
    // Nothing goes to a peer that did not prove itself: the send fails as cancelled.
    WinHttpCloseHandle(requisicao);
  }
}

DWORD MsAte(Relogio::time_point prazo) {
  const auto resta =
      std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Relogio::now()).count();
  return static_cast<DWORD>(std::clamp<long long>(resta, 1, 0x7fffffff));
}

std::string ConsultarTexto(HINTERNET requisicao, DWORD qual) {
  DWORD tamanho = 0;
  WinHttpQueryHeaders(requisicao, qual, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                      &tamanho, WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || tamanho == 0) return {};
  std::wstring texto(tamanho / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryHeaders(requisicao, qual, WINHTTP_HEADER_NAME_BY_INDEX, texto.data(), &tamanho,
                           WINHTTP_NO_HEADER_INDEX)) {
    return {};
  }
  return Estreito(texto.data(), tamanho / sizeof(wchar_t));
}

}  // namespace

RespostaHttpDoSistema EnviarPeloSistema(const PedidoHttpDoSistema& pedidoHttp) {
  // The request and its limits travel together.
  const PedidoHttpDoSistema& requisicao = pedidoHttp;
  const PedidoHttpDoSistema& configuracao = pedidoHttp;
  const auto prazo = Relogio::now() + std::chrono::milliseconds(configuracao.tempoTotalMs);
  const std::string onde = requisicao.verbo + " " + requisicao.endereco + ": ";
  VerificacaoDoPar verificacao;
  auto falhar = [&](const char* etapa, DWORD codigo) {
    // Whatever a step reports once the whole request's time is up, the time is why it failed.
    if (Relogio::now() >= prazo) {
      throw ErroHttpDoSistema(onde + "tempo total de " +
                                  std::to_string(configuracao.tempoTotalMs / 1000) +
                                  " s esgotado: " + TextoDaFalha(etapa, codigo),
                              false);
    }
    const bool naoResolvido = codigo == ERROR_WINHTTP_NAME_NOT_RESOLVED;
    std::string texto =
        onde + (naoResolvido ? "Host not found: " : "") + TextoDaFalha(etapa, codigo);
    const DWORD tls = verificacao.falhaTls;
    if (tls != 0 && codigo == ERROR_WINHTTP_SECURE_FAILURE) texto += ": " + FalhaDeCertificado(tls);
    throw ErroHttpDoSistema(texto, naoResolvido);
  };

  HINTERNET sessao = Sessao();
  if (sessao == nullptr) falhar("WinHttpOpen", GetLastError());

  const std::wstring endereco = Largo(requisicao.endereco);
  URL_COMPONENTS partes{};
  partes.dwStructSize = sizeof partes;
  partes.dwSchemeLength = static_cast<DWORD>(-1);
  partes.dwHostNameLength = static_cast<DWORD>(-1);
  partes.dwUrlPathLength = static_cast<DWORD>(-1);
  partes.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(endereco.c_str(), static_cast<DWORD>(endereco.size()), 0, &partes)) {
    falhar("WinHttpCrackUrl", GetLastError());
  }
  const bool seguro = partes.nScheme == INTERNET_SCHEME_HTTPS;
  const std::wstring host(partes.lpszHostName, partes.dwHostNameLength);
  std::wstring caminho(partes.lpszUrlPath, partes.dwUrlPathLength);
  caminho.append(partes.lpszExtraInfo, partes.dwExtraInfoLength);
  if (caminho.empty()) caminho = L"/";

  ArmazemDeCertificados ca;
  if (seguro && !configuracao.arquivoCA.empty()) {
    const std::string motivo = CarregarCA(configuracao.arquivoCA, ca);
    if (!motivo.empty()) throw ErroHttpDoSistema(onde + motivo, false);
  }

  const Alca conexao(WinHttpConnect(sessao, host.c_str(), partes.nPort, 0));
  if (conexao.h == nullptr) falhar("WinHttpConnect", GetLastError());
  const std::wstring verbo = Largo(requisicao.verbo);
  Alca pedido(WinHttpOpenRequest(conexao.h, verbo.c_str(), caminho.c_str(), nullptr,
                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                 seguro ? WINHTTP_FLAG_SECURE : 0));
  if (pedido.h == nullptr) falhar("WinHttpOpenRequest", GetLastError());

  // The connect time-out covers the name look-up and the connection; sending and receiving
  // share what is left of the whole request's time.
  auto ajustarTempos = [&](const char* etapa) {
    const DWORD resta = MsAte(prazo);
    const int conectar = static_cast<int>(
        configuracao.tempoConexaoMs > 0
            ? std::min<DWORD>(resta, static_cast<DWORD>(configuracao.tempoConexaoMs))
            : resta);
    const int restaInt = static_cast<int>(resta);
    if (!WinHttpSetTimeouts(pedido.h, conectar, conectar, restaInt, restaInt)) {
      falhar(etapa, GetLastError());
    }
    DWORD resposta = resta;
    WinHttpSetOption(pedido.h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &resposta, sizeof resposta);
  };
  ajustarTempos("WinHttpSetTimeouts");

  // As the libcurl transport: a redirect is an answer of its own, and no cookie is kept.
  DWORD desligar = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES;
  if (!WinHttpSetOption(pedido.h, WINHTTP_OPTION_DISABLE_FEATURE, &desligar, sizeof desligar)) {
    falhar("WINHTTP_OPTION_DISABLE_FEATURE", GetLastError());
  }

  // With an extra authority the system may not know the root: only that error is let through
  // the handshake, and the chain is checked against the extra authority when the request is
  // about to leave (and after the answer, should the system not have called back); no answer
  // of a peer that fails is ever used.
  verificacao.host = host;
  verificacao.raizes = ca.h;
  DWORD_PTR contexto = reinterpret_cast<DWORD_PTR>(&verificacao);
  if (seguro &&
      (!WinHttpSetOption(pedido.h, WINHTTP_OPTION_CONTEXT_VALUE, &contexto, sizeof contexto) ||
       WinHttpSetStatusCallback(
           pedido.h, &AoEnviar,
           WINHTTP_CALLBACK_FLAG_SEND_REQUEST | WINHTTP_CALLBACK_FLAG_SECURE_FAILURE,
           0) == WINHTTP_INVALID_STATUS_CALLBACK)) {
    falhar("WinHttpSetStatusCallback", GetLastError());
  }
  if (ca.h != nullptr) {
    DWORD seguranca = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    if (!WinHttpSetOption(pedido.h, WINHTTP_OPTION_SECURITY_FLAGS, &seguranca, sizeof seguranca)) {
      falhar("WINHTTP_OPTION_SECURITY_FLAGS", GetLastError());
    }
  }

  std::wstring cabecalhos;
  for (const std::string& h : requisicao.cabecalhos)
    cabecalhos += Largo(h) + L"\r\n";
  if (requisicao.corpo) cabecalhos += L"Content-Type: application/json; charset=utf-8\r\n";
  cabecalhos += L"Accept: application/json\r\n";

  const std::string* corpo = requisicao.corpo ? &*requisicao.corpo : nullptr;
  const DWORD tamanhoCorpo = corpo != nullptr ? static_cast<DWORD>(corpo->size()) : 0;
  const BOOL enviado = WinHttpSendRequest(
      pedido.h, cabecalhos.c_str(), static_cast<DWORD>(cabecalhos.size()),
      corpo != nullptr ? const_cast<char*>(corpo->data()) : WINHTTP_NO_REQUEST_DATA, tamanhoCorpo,
      tamanhoCorpo, 0);
  const DWORD erroDoEnvio = GetLastError();
  if (verificacao.recusado) {
    pedido.h = nullptr;  // closed by the callback
    throw ErroHttpDoSistema(onde + verificacao.motivo, false);
  }
  if (!enviado) falhar("WinHttpSendRequest", erroDoEnvio);

  ajustarTempos("WinHttpSetTimeouts");
  if (!WinHttpReceiveResponse(pedido.h, nullptr)) falhar("WinHttpReceiveResponse", GetLastError());
  if (ca.h != nullptr && !verificacao.verificado) {
    const std::string motivo = VerificarComCA(pedido.h, host, ca.h);
    if (!motivo.empty()) throw ErroHttpDoSistema(onde + motivo, false);
  }

  RespostaHttpDoSistema resposta;
  DWORD status = 0;
  DWORD tamanho = sizeof status;
  if (!WinHttpQueryHeaders(pedido.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &tamanho,
                           WINHTTP_NO_HEADER_INDEX)) {
    falhar("WinHttpQueryHeaders", GetLastError());
  }
  resposta.status = static_cast<long>(status);
  std::string versao = ConsultarTexto(pedido.h, WINHTTP_QUERY_VERSION);
  if (versao.empty()) versao = "HTTP/1.1";
  resposta.linhaDeStatus = versao + " " + std::to_string(status);
  const std::string razao = ConsultarTexto(pedido.h, WINHTTP_QUERY_STATUS_TEXT);
  if (!razao.empty()) resposta.linhaDeStatus += " " + razao;
  resposta.tipoDoConteudo = ConsultarTexto(pedido.h, WINHTTP_QUERY_CONTENT_TYPE);

  char bloco[16384];
  for (;;) {
    if (Relogio::now() >= prazo) falhar("WinHttpReadData", ERROR_WINHTTP_TIMEOUT);
    ajustarTempos("WinHttpSetTimeouts");
    DWORD lidos = 0;
    if (!WinHttpReadData(pedido.h, bloco, sizeof bloco, &lidos)) {
      falhar("WinHttpReadData", GetLastError());
    }
    if (lidos == 0) break;
    if (resposta.corpo.size() + lidos > configuracao.maiorResposta) {
      throw ErroHttpDoSistema(onde + "Resposta maior que o limite de " +
                                  std::to_string(configuracao.maiorResposta >> 20) + " MB",
                              false);
    }
    resposta.corpo.append(bloco, lidos);
  }
  return resposta;
}

}  // namespace kelmora::platform
