/*
 * Turns the options of one command line into a full set of settings, checks it, saves it and
 * reports how far it got through the exit status. The settings start as a copy of the stored ones,
 * each given option overwrites its field, and nothing is saved until every check made here has
 * passed. Most checked options go through a small table that ties the option's name to the field
 * it sets, and the same table turns a failed check back into an option name for the message. Login
 * failure after a successful save has a status of its own.
 */
#include "app/cli/subcomando_configurar.h"

#include <charconv>
#include <istream>
#include <ostream>

#include "app/cli/ambiente_do_programa.h"
#include "app/cli/command_line.h"
#include "app/cli/modelo_da_linha.h"
#include "app/engine/controlador.h"
#include "app/headless/console_de_texto.h"

namespace kelmora::app {

namespace {

const char* const kAjudaConfigurar =
    "Uso: ControleImpressaoKelmoraPDV configurar [--data-dir PASTA] [--api-url URL]\n"
    "        [--ca-file ARQUIVO] --usuario U --email E --senha-stdin [--impressao G|I]\n"
    "        [--tempo-consulta S] [--situacao-pedido ACEITO|AGUARDANDO] [--impressora PORTA]\n"
    "        [--modelo M] [--via N] [--pula-linha-rodape N] [--mensagem-rodape TEXTO]\n"
    "\n"
    "Grava as configurações como o botão \"Confirmar\" da aba Configuração e busca a empresa\n"
    "com o novo login. A senha é lida da entrada padrão (uma linha), nunca da linha de comando.\n"
    "Opções omitidas mantêm o valor gravado (ou o padrão numa primeira configuração).\n"
    "\n"
    "  --impressao G|I               agrupar os produtos por Grupo ou por Impressora\n"
    "  --tempo-consulta S            segundos entre consultas, de 30 a 150\n"
    "  --situacao-pedido ACEITO      buscar somente pedidos aceitos no KelmoraPDV\n"
    "  --situacao-pedido AGUARDANDO  aceitar automaticamente todos os pedidos\n"
    "  --impressora PORTA            impressora do comprovante delivery (RAW:Fila, TCP:ip:9100,\n"
    "                                COM1)\n"
    "  --modelo M                    Bematech, Epson, Elgin ou Sweda (EscBematech, EscPosEpson,\n"
    "                                EscElgin e 2, 1, 4 são gravados como Bematech, Epson e\n"
    "                                Elgin)\n"
    "  --via N                       quantidade de vias do comprovante (0 não imprime)\n"
    "  --pula-linha-rodape N         linhas em branco entre as vias\n"
    "  --mensagem-rodape TEXTO       mensagem do rodapé do comprovante\n";

// The settings were saved, but the service refused the login or could not be reached.
constexpr int kLoginNaoConfirmado = 4;

// Accepts only text that is a whole int from end to end. from_chars stops at the first character
// it cannot use, so "30" gives 30, while "30s" stops at the s and gives nothing. Empty text, a
// leading space or plus sign and a number too large for int give nothing too; "-5" is read as -5.
std::optional<int> Inteiro(const std::string& texto) {
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc() || fim != texto.data() + texto.size() || texto.empty()) {
    return std::nullopt;
  }
  return valor;
}

// The options that set one checked setting each.
struct OpcaoDeCampo {
  const char* nome;
  store::CampoDaConfiguracao campo;
  // A row sets one of these two member pointers and leaves the other null. Configurar tests numero
  // first and otherwise writes through texto, so a row with both null would write through a null
  // member pointer.
  int store::Configuracao::*numero;
  std::string store::Configuracao::*texto;
};
const OpcaoDeCampo kOpcoesDeCampo[] = {
    {"--tempo-consulta", store::CampoDaConfiguracao::TempoConsulta,
     &store::Configuracao::TempoConsulta, nullptr},
    {"--modelo", store::CampoDaConfiguracao::Modelo, nullptr, &store::Configuracao::Modelo},
    {"--via", store::CampoDaConfiguracao::Via, &store::Configuracao::Via, nullptr},
    {"--pula-linha-rodape", store::CampoDaConfiguracao::PulaLinhaRodape,
     &store::Configuracao::PulaLinhaRodape, nullptr},
};

int Configurar(const CommandLine& linha, std::istream& entrada, std::ostream& saida,
               std::ostream& erro) {
  // Tested before the input is touched, so a line without the flag never waits for a password.
  if (!linha.Flag("--senha-stdin")) {
    erro << "configurar: informe --senha-stdin e escreva a senha na entrada padrão (a senha "
            "nunca vai na linha de comando).\n";
    return 2;
  }
  std::string senha;
  std::getline(entrada, senha);
  // getline drops the line feed but keeps the carriage return of a CR LF line, so "abc\r\n"
  // arrives as "abc\r" and must lose its last character. Spaces stay, as they may belong to the
  // password. Empty input leaves an empty password for ValidarLogin to judge.
  while (!senha.empty() && (senha.back() == '\r' || senha.back() == '\n'))
    senha.pop_back();

  const auto dataDir = linha.Valor("--data-dir");
  const platform::DataRoot raiz = platform::DataRoot::Resolver(
      dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt);
  ConsoleDeTexto console(saida);
  try {
    AmbienteDoPrograma ambiente(raiz);
    Controlador controlador(
        ambiente.Dependencias(console),
        OpcoesDoControlador{linha.Valor("--api-url"), linha.Valor("--ca-file"), std::nullopt});
    // The settings go into a sound store: a damaged one is replaced first.
    controlador.Consulta().AbrirSemConsultar(store::Verificacao::Integridade);
    // Read only after the store is open. This is a copy, so a return before Salvar leaves the
    // stored settings as they were, and an omitted option keeps the value already in the copy.
    store::Configuracao c = controlador.Configuracoes().Atuais();
    // Unlike the other fields, the login ones do not fall back to the stored values: an omitted
    // option clears the field, which lets ValidarLogin report it.
    c.Usuario = linha.Valor("--usuario").value_or("");
    c.Senha = senha;
    c.Email = linha.Valor("--email").value_or("");
    // The e-mail field turns what is typed to lower case.
    for (char& ch : c.Email) {
      // Only ASCII letters change, whatever the locale: 'L' is 76, and 76 - 65 + 97 gives 108,
      // 'l'.
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }

    // The options' texts into the settings; what each setting accepts is the settings' own
    // rule, checked by the settings.
    std::string problema;
    // Keeps the first problem only. With a bad --impressao and a bad --via on the same line, the
    // message is about --impressao, because that one is read first.
    const auto falha = [&problema](std::string_view opcao, const std::string& regra) {
      if (problema.empty()) problema = std::string(opcao) + " " + regra;
    };
    if (const auto v = linha.Valor("--impressao")) {
      if (const auto porGrupo = store::AgrupamentoPorGrupo(*v)) {
        c.AgruparPorGrupo = *porGrupo;
      } else {
        falha("--impressao", store::kRegraDoAgrupamento);
      }
    }
    if (const auto v = linha.Valor("--situacao-pedido")) {
      if (const auto somenteAceitos = store::SomenteAceitosDaSituacao(*v)) {
        c.EscolherSituacaoPedido(*somenteAceitos);
      } else {
        falha("--situacao-pedido", store::kRegraDaSituacao);
      }
    }
    for (const OpcaoDeCampo& opcao : kOpcoesDeCampo) {
      const auto v = linha.Valor(opcao.nome);
      if (!v) continue;
      // The table row decides how the text is stored: a number for "--via 2", the settings' own
      // model name for --modelo.
      if (opcao.numero != nullptr) {
        // A text that is no whole number is outside every rule.
        c.*opcao.numero = Inteiro(*v).value_or(-1);
      } else if (opcao.campo == store::CampoDaConfiguracao::Modelo) {
        // The driver's names are taken too, and stored as the settings name them.
        c.*opcao.texto = ModeloParaAsConfiguracoes(*v);
      } else {
        c.*opcao.texto = *v;
      }
    }
    // Runs over the whole copy, stored values included, so the option named in the message need
    // not be on this command line. The loop looks up which option sets the field that was refused.
    if (const auto fora = c.ValidarValores()) {
      for (const OpcaoDeCampo& opcao : kOpcoesDeCampo) {
        if (opcao.campo == fora->campo) falha(opcao.nome, store::RegraDoCampo(fora->campo));
      }
    }
    if (const auto v = linha.Valor("--impressora")) c.Impressora = *v;
    if (const auto v = linha.Valor("--mensagem-rodape")) c.MensagemRodape = *v;
    if (!problema.empty()) {
      erro << "configurar: " << problema << "\n";
      return 2;
    }

    // A missing login field is a mistake on this command line: said once, here.
    if (const auto faltando = c.ValidarLogin()) {
      erro << "configurar: " << faltando->mensagem << "\n";
      return 2;
    }
    const auto resultado = controlador.Configuracoes().Salvar(c);
    if (!resultado.salvo) {
      erro << "configurar: "
           << (resultado.mensagem.empty()
                   ? "as configurações não foram gravadas (veja o log de atividades em " +
                         raiz.PastaLog().string() + ")."
                   : resultado.mensagem)
           << "\n";
      // A message from Salvar means it refused the settings, so the status is 2 as for a bad line;
      // no message means the write itself failed, which is 1.
      return resultado.mensagem.empty() ? 1 : 2;
    }
    console.Escrever("Configurações gravadas em " + raiz.ArquivoBanco().string());
    if (!resultado.aviso.empty()) {
      erro << "configurar: aviso: " << resultado.aviso << "\n";
    }
    if (!resultado.empresaBuscada) {
      // The settings are already saved at this point and stay saved; status 4 lets a script tell
      // this case from a failed save.
      erro << "configurar: o login não foi confirmado: " << resultado.falhaDoServico << "\n";
      return kLoginNaoConfirmado;
    }
    return 0;
  } catch (const std::exception& e) {
    // Handled here rather than in Executar, so the message carries the exception's text without
    // "falha inesperada".
    erro << "configurar: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

Subcomando SubcomandoConfigurar() {
  // Designated initializers must follow the declaration order of Subcomando. Fields left out keep
  // their defaults, so both positional limits are 0 and an extra word is refused. The login
  // options are not in obrigatorias because Configurar reports a missing one itself.
  return {
      .nome = "configurar",
      .uso = "configurar --usuario U --email E --senha-stdin [opções]",
      .resumo = "grava as configurações da loja e busca a empresa com o novo login",
      .ajuda = kAjudaConfigurar,
      .opcoes = {"--data-dir", "--api-url", "--ca-file", "--usuario", "--email", "--impressao",
                 "--tempo-consulta", "--situacao-pedido", "--impressora", "--modelo", "--via",
                 "--pula-linha-rodape", "--mensagem-rodape"},
      .flags = {"--senha-stdin"},
      .acao = Configurar,
  };
}

}  // namespace kelmora::app
