#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "api/credenciais_do_servico.h"
#include "api/http_request.h"
#include "platform/clock.h"
#include "platform/regional_formats.h"

// The client of the POS service: logs in (or reuses the stored communication code while more
// than 3 whole minutes of it remain), puts the code and the user's identity into the request
// headers, and sends one request. One object per service operation.
namespace kelmora::api {

class TKelmoraRequest : public THttpRequest {
 public:
  TKelmoraRequest(std::string baseUrl, HttpConfiguracao configuracao,
                  const platform::CodePageConverter& paginas, CredenciaisDoServico& credenciais,
                  const platform::Clock& relogio, platform::RegionalFormats formatos = {});

  // GET with "CodigoUsuario"; "pessoa/" gets the company code appended. Returns the answer
  // object, the login's refusal, or nothing (any failure, no credentials; the failure's text
  // is then ultimaFalha()).
  std::optional<JsonValue> listarDados(std::string_view path, int pagina);
  const std::string& ultimaFalha() const { return falha_; }
  std::optional<JsonValue> listarFormasPagamento();
  // PATCH with "CodigoUsuario"; false when no credentials are stored.
  bool gravarVinculo(std::string_view path, const JsonValue& lista);
  // POST of a list with "CodigoPessoa".
  std::optional<JsonValue> updateComanda(std::string_view path, const JsonValue& lista);
  std::optional<JsonValue> insertDados(std::string_view path, const JsonValue& objeto);
  std::optional<JsonValue> updateDados(std::string_view path, const JsonValue& objeto);
  std::optional<JsonValue> deleteDados(std::string_view path);
  std::optional<JsonValue> obterDados(std::string_view path);
  std::optional<JsonValue> obterDadosEmpresa(std::string_view path, const JsonValue& objeto);

  // The usable code (Mensagem {"message":"ok"}) or the refused login (Mensagem = the
  // service's answer); nothing when no credentials are stored. Throws when the login fails.
  std::optional<CodigoDeComunicacao> obterCodigoComunicacao();

 private:
  std::optional<JsonValue> autenticar(const Credencial& credencial);
  void AdicionarCabecalhos(const CodigoDeComunicacao& codigo, const char* cabecalhoUsuario);
  bool PreencherDoLogin(const JsonValue& resposta, CodigoDeComunicacao& codigo) const;

  CredenciaisDoServico& credenciais_;
  const platform::Clock& relogio_;
  platform::RegionalFormats formatos_;
  std::string falha_;
};

}  // namespace kelmora::api
