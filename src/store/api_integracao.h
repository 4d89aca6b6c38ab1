#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/data_protection.h"
#include "platform/local_date_time.h"
#include "platform/texto_de_data_hora.h"
#include "store/banco_dados.h"

// The two records the service client reads before it calls the service: the API login the
// settings stored (TApiIntegracao, table APIINTEGRACAO) and the communication code of the last
// login with its expiry (TApiIntegracaoUsuario, table APIINTEGRACAOUSUARIO). Both secrets, the
// password and the communication code, are plain in memory and protected on disk (Base64 of
// the machine's data protection); a stored value that does not unprotect is taken as it is,
// because rows saved by earlier releases hold plain text.
//
//   AcessoCredenciais acesso{raiz.ArquivoBanco(), relogio, cronometro, protecao};
//   std::optional<TApiIntegracao> login = TApiIntegracao::obterPorCodigo(acesso, 1);
//   TApiIntegracaoUsuario registro(acesso);
//   std::optional<TApiIntegracaoUsuario> ultimo = registro.obterUltimo();
namespace kelmora::store {

// What the credential records need to reach the local file; the referenced objects must
// outlive every record made with it.
struct AcessoCredenciais {
  std::filesystem::path arquivo;
  const platform::Clock& relogio;
  const Cronometro& cronometro;
  const platform::DataProtection& protecao;
  std::chrono::milliseconds esperaOcupado = kEsperaOcupadoPadrao;

  std::unique_ptr<TBancoDados> NovoBancoDados() const;
};

// The answer a usable stored code stands for, as JSON text.
inline constexpr const char* kMensagemOk = "{\"message\":\"ok\"}";

class TApiIntegracao {
 public:
  TApiIntegracao() = default;
  explicit TApiIntegracao(int codigoApiIntegracao) : CodigoApiIntegracao(codigoApiIntegracao) {}

  // The stored login with that key, or nothing (no such row, or the read failed). Uses a
  // database wrapper of its own for the one read.
  static std::optional<TApiIntegracao> obterPorCodigo(const AcessoCredenciais& acesso, int codigo);

  int CodigoApiIntegracao = 0;
  std::string Usuario;
  std::string Senha;
  std::string Email;
  // Declared for the row's stamp; the read does not fill it.
  platform::LocalDateTime DataModificacao = platform::kDataHoraZero;
};

class TApiIntegracaoUsuario {
 public:
  // Makes the record's own database wrapper (its own connection to the file).
  explicit TApiIntegracaoUsuario(const AcessoCredenciais& acesso);

  // The row stamped last (rows never updated come after all stamped ones), or nothing. Throws
  // ErroRecordSet when the stored expiry cannot be read back as a date-time.
  std::optional<TApiIntegracaoUsuario> obterUltimo();
  // Stores `registro` as a new row with the next key; a failure leaves the table as it was
  // and is not reported (the caller goes on with the values in memory).
  void incluir(const TApiIntegracaoUsuario& registro);
  // Updates the row of `registro`'s key: its code, expiry and settings key, stamped now.
  void alterar(const TApiIntegracaoUsuario& registro);

  TBancoDados& ConexaoBancoDados() { return *conexaoBancoDados_; }

  // The property name is spelled "Usurio" here only; the column is CODIGOAPIINTEGRACAOUSUARIO.
  int CodigoApiIntegracaoUsurio = 0;
  // After a read it carries only CodigoApiIntegracao.
  TApiIntegracao ApiIntegracao;
  std::string CodigoComunicacao;
  // When the code expires, in local time as the service sent it.
  platform::LocalDateTime DataExpiracao = platform::kDataHoraZero;
  int CodigoUsuario = 0;
  int CodigoEmpresa = 0;
  // The outcome of the last login as JSON text: kMensagemOk when the code is usable,
  // otherwise the service's answer. Empty until someone sets it.
  std::string Mensagem;

 private:
  AcessoCredenciais acesso_;
  std::unique_ptr<TBancoDados> conexaoBancoDados_;
};

}  // namespace kelmora::store
