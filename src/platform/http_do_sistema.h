#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The operating system's own HTTP client, where the program uses it (WinHTTP on Windows: the
// system's TLS, certificate store and proxy settings). One exchange, request in, answer out,
// within the request's time-outs and answer limit, the server's certificate always verified.
namespace kelmora::platform {

struct PedidoHttpDoSistema {
  std::string verbo;                    // GET, POST, PUT, DELETE, PATCH
  std::string endereco;                 // the whole URL
  std::vector<std::string> cabecalhos;  // "Name: value"
  std::optional<std::string> corpo;     // sent as it is
  std::string arquivoCA;                // an extra certificate authority (PEM); empty for none
  long tempoConexaoMs = 10000;          // the name lookup and the connection
  long tempoTotalMs = 60000;            // the whole exchange
  std::size_t maiorResposta = 64u << 20;
};

struct RespostaHttpDoSistema {
  long status = 0;
  std::string linhaDeStatus;   // "HTTP/1.1 500 Internal Server Error"
  std::string tipoDoConteudo;  // the Content-Type header's value
  std::string corpo;
};

// No answer came: the text names the request and the failed step; a host name that did not
// resolve is told apart.
class ErroHttpDoSistema : public std::runtime_error {
 public:
  ErroHttpDoSistema(const std::string& texto, bool naoResolvido)
      : std::runtime_error(texto), nomeNaoResolvido(naoResolvido) {}
  bool nomeNaoResolvido;
};

// Throws ErroHttpDoSistema when no answer came. Only on the systems that have such a client.
RespostaHttpDoSistema EnviarPeloSistema(const PedidoHttpDoSistema& pedido);

}  // namespace kelmora::platform
