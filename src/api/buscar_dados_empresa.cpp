/*
 * Fetches the company and the product groups from the service and turns each answer into
 * record-set rows. Both entry points take the same path: SemConexao reports a missing connection
 * and ends the call, Resposta asks for the path with a new client, and the presence of one
 * expected member ("Nome" or "Dados") decides whether the answer is data or an error message.
 * Strict reading is kept for that message, while the data fields use the lenient readers, so a
 * missing field becomes an empty text or zero instead of ending the fetch.
 */
#include "api/buscar_dados_empresa.h"

#include "api/alertas.h"
#include "api/capturar_valor_json.h"

namespace kelmora::api {

namespace {

constexpr const char* kPasso = "BuscarDadosEmpresa";

// True means the call must stop: the screen line, the log line and the alert have already been
// issued, so callers return without reporting again.
bool SemConexao(const ContextoDoServico& ctx) {
  if (ctx.internet.TemConexaoInternet()) return false;
  ctx.LinhaDeTela("BuscarDadosEmpresa - Sem conexao de internet");
  ctx.Log(kPasso, "Sem conexao de internet");
  AlertarSemInternet(ctx);
  return true;
}

void ErroDoServico(const ContextoDoServico& ctx, const std::string& mensagem) {
  ctx.LinhaDeTela("BuscarDadosEmpresa - ERRO : " + mensagem);
  ctx.Log(kPasso, "Retorno : " + mensagem);
  AlertarErroDoServico(ctx, mensagem);
}

JsonValue Resposta(const ContextoDoServico& ctx, std::string_view caminho) {
  const std::unique_ptr<TKelmoraRequest> cliente = ctx.NovoCliente();
  std::optional<JsonValue> resposta = cliente->listarDados(caminho, 0);
  if (!resposta) {
    std::string texto = "Sem resposta do serviço para " + std::string(caminho);
    // The client's own failure text is added only when there is one, which avoids empty
    // parentheses in the message.
    if (!cliente->ultimaFalha().empty()) texto += " (" + cliente->ultimaFalha() + ")";
    throw ErroJson(texto);
  }
  // Dereferencing the optional gives an lvalue, so without the explicit move the whole JSON tree
  // would be copied.
  return std::move(*resposta);
}

}  // namespace

std::string MascaraCnpj(std::string_view valor) {
  std::string saida;
  // The loop runs over the fourteen places, not over the input, so the separators stay put for
  // short values: "12345678000195" gives "12.345.678/0001-95", while the eleven digits
  // "12345678901" give "12.345.678/901 -" followed by two blanks.
  for (std::size_t i = 0; i < 14; ++i) {
    saida += i < valor.size() ? valor[i] : ' ';
    if (i == 1 || i == 4) saida += '.';
    if (i == 7) saida += '/';
    if (i == 11) saida += '-';
  }
  if (valor.size() > 14) saida += valor.substr(14);
  return saida;
}

ResultadoDaEmpresa BuscarDadosEmpresa(const ContextoDoServico& ctx, store::RecordSet& rmdEmpresa,
                                      bool primeiraConfiguracao) {
  using Situacao = ResultadoDaEmpresa::Situacao;
  if (SemConexao(ctx)) return {Situacao::SemConexao, ""};
  const JsonValue resposta = Resposta(ctx, "pessoa/");
  if (resposta.Membro("Nome") == nullptr) {
    // Throws ErroJson when the answer has neither "Nome" nor "message", so such an answer leaves
    // through the exception and not as a Situacao.
    const std::string mensagem = LerTextoEstrito(resposta, "message");
    // The refusal is recognised by the exact text, accents included; any other wording is handled
    // as a service error and does not open the settings.
    if (mensagem == "Não existe dados para autenticação") {
      ctx.console.MostrarMensagem(
          "Aviso de validação",
          "Falha na autenticação, verifique o usuário e senha informados. \r\n"
          "Eles devem estar exatamente iguais aos apresentados no Portal>Alterar "
          "Configuração>Aba API ");
      ctx.console.MostrarConfiguracoes();
      return {Situacao::LoginRecusado, mensagem};
    }
    ErroDoServico(ctx, mensagem);
    return {Situacao::ErroDoServico, mensagem};
  }
  const std::string nome = CapturarValorJson(resposta, "Nome");
  const std::string razao = CapturarValorJson(resposta, "RazaoSocial");
  const std::string cnpj = MascaraCnpj(CapturarValorJson(resposta, "CpfCnpj"));
  ctx.console.AtualizarEmpresa(nome, razao, cnpj);

  rmdEmpresa.Anexar();
  rmdEmpresa.DefinirTexto("Nome", nome);
  rmdEmpresa.DefinirTexto("RazaoSocial", razao);
  rmdEmpresa.DefinirTexto("Dados",
                          "CNPJ : " + cnpj + ", IE : " + CapturarValorJson(resposta, "RgIe"));
  if (MembroPresente(resposta, "Endereco")) {
    const JsonValue& endereco = *resposta.Membro("Endereco");
    rmdEmpresa.DefinirTexto("Endereco", CapturarValorJson(endereco, "Logradouro") + ", " +
                                            CapturarValorJson(endereco, "Numero"));
    rmdEmpresa.DefinirTexto("Bairro", CapturarValorJson(endereco, "Bairro"));
    rmdEmpresa.DefinirTexto("Cidade", CapturarValorJson(endereco, "Cidade") + " - " +
                                          CapturarValorJson(endereco, "Uf"));
  }
  if (MembroPresente(resposta, "ListaTelefone")) {
    const JsonValue& telefones = *resposta.Membro("ListaTelefone");
    for (const JsonValue& telefone : telefones.Itens()) {
      // Each phone object overwrites the same field, so the last one in the list is what the row
      // keeps.
      if (telefone.EObjeto()) {
        rmdEmpresa.DefinirTexto("Telefone", CapturarValorJson(telefone, "Numero"));
      }
    }
  }
  rmdEmpresa.Gravar();
  if (primeiraConfiguracao) {
    ctx.console.MostrarMensagem("Aviso do Sistema", nome + " configurada com sucesso.");
  }
  return {Situacao::Adicionada, ""};
}

void BuscarDadosGrupo(const ContextoDoServico& ctx, store::RecordSet& rmdGrupo) {
  if (SemConexao(ctx)) return;
  const JsonValue resposta = Resposta(ctx, "produto/grupo");
  const JsonValue* dados = resposta.Membro("Dados");
  if (dados == nullptr) {
    ErroDoServico(ctx, LerTextoEstrito(resposta, "message"));
    return;
  }
  // Emptying waits until "Dados" is known to exist, so an offline call or an error answer leaves
  // the previous groups in place.
  rmdGrupo.Esvaziar();
  if (!dados->Itens().empty()) ctx.console.AtualizarStatus("Processando Grupo...");
  for (const JsonValue& grupo : dados->Itens()) {
    // A group without a "Caminho" gets no row, and the test comes before Anexar so that no blank
    // row is started.
    if (!grupo.EObjeto() || !MembroPresente(grupo, "Caminho")) continue;
    rmdGrupo.Anexar();
    rmdGrupo.DefinirInteiro("CodigoProdutoGrupo", CapturarValorJsonI(grupo, "CodigoComanda"));
    rmdGrupo.DefinirTexto("Nome", CapturarValorJson(grupo, "Nome"));
    rmdGrupo.DefinirTexto("Caminho", AplicarRegraDoCaminho(CapturarValorJson(grupo, "Caminho")));
    rmdGrupo.DefinirTexto("Modelo", CapturarValorJson(grupo, "Modelo"));
    rmdGrupo.Gravar();
  }
}

}  // namespace kelmora::api
