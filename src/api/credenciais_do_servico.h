#pragma once

#include <optional>
#include <string>

#include "api/json_value.h"
#include "platform/local_date_time.h"

// What the service client needs from the local store before it calls the service: the login
// the settings stored (key 1) and the communication code of the last login with its expiry.
namespace kelmora::api {

struct Credencial {
  int CodigoApiIntegracao = 1;
  std::string Usuario;
  std::string Senha;  // plain in memory; stored protected
  std::string Email;
};

struct CodigoDeComunicacao {
  int CodigoApiIntegracaoUsurio = 0;
  int CodigoApiIntegracao = 1;
  std::string CodigoComunicacao;  // plain in memory; stored protected
  platform::LocalDateTime DataExpiracao;
  int CodigoUsuario = 0;
  int CodigoEmpresa = 0;
  // {"message":"ok"} when the code is usable, else the service's answer to the login.
  JsonValue Mensagem;
};

class CredenciaisDoServico {
 public:
  virtual ~CredenciaisDoServico() = default;
  virtual std::optional<Credencial> obterCredencial() = 0;
  virtual std::optional<CodigoDeComunicacao> obterUltimo() = 0;
  virtual void incluir(const CodigoDeComunicacao& codigo) = 0;
  virtual void alterar(const CodigoDeComunicacao& codigo) = 0;
};

}  // namespace kelmora::api
