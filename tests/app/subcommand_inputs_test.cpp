#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/cli/subcomandos.h"
#include "harness/child_process.h"
#include "support/substituir.h"
#include "support/temp_dir.h"

// What a technician typing the program's command lines gets for the inputs a newcomer gets
// wrong: folders, empty files and programs where a ticket file goes, a data folder that is a
// file, an option without its value, the model names of the settings. Run as the program, so
// a crash shows as a signal and not as a failed expectation.
namespace kelmora::app {
namespace {

struct Resultado {
  int status;
  std::string texto;  // standard output and standard error together
};

// Runs the program with `entrada` as its standard input (one line; none when empty).
Resultado Rodar(const std::vector<std::string>& argumentos, const std::string& entrada = "") {
  const std::string redirecao = entrada.empty() ? "</dev/null" : "";
  std::vector<std::string> linha = {"/bin/sh", "-c",
                                    (entrada.empty() ? "" : "echo '" + entrada + "' | ") +
                                        "exec \"$0\" \"$@\" " + redirecao + " 2>&1",
                                    KELMORA_PROGRAM};
  linha.insert(linha.end(), argumentos.begin(), argumentos.end());
  const testing::Execucao e = testing::Executar(linha);
  return {e.status, e.saida};
}

struct Caso {
  std::vector<std::string> argumentos;  // with the markers of EntradasDoTecnico::Nomes
  int status;
  std::string inicio;  // how the output begins, with the same markers
};

class EntradasDoTecnico : public ::testing::Test {
 protected:
  EntradasDoTecnico() {
    std::filesystem::create_directory(pasta);
    std::ofstream(ticket, std::ios::binary) << "<n>P\xE3o</n>\r\n</corte_parcial>\r\n";
    std::ofstream(vazio, std::ios::binary);
    std::ofstream(programa, std::ios::binary) << std::string(
        "\x7F"
        "ELF\x02\x01\x01\0\0\0",
        10);
  }

  // `texto` with "{PASTA}", "{TICKET}", "{VAZIO}", "{PROGRAMA}" and "{DADOS}" replaced by the
  // files of this test.
  std::string Nomes(const std::string& texto) const {
    return testing::Substituir(texto, {{"{PASTA}", pasta},
                                       {"{TICKET}", ticket},
                                       {"{VAZIO}", vazio},
                                       {"{PROGRAMA}", programa},
                                       {"{DADOS}", dados}});
  }
  // Runs each case's line and checks its status and how its output begins.
  void Verificar(const std::vector<Caso>& casos) const;

  testing::TempDir dir;
  const std::string pasta = (dir.Caminho() / "pasta").string();
  const std::string ticket = (dir.Caminho() / "ticket.txt").string();
  const std::string vazio = (dir.Caminho() / "vazio.txt").string();
  const std::string programa = (dir.Caminho() / "programa").string();
  const std::string dados = (dir.Caminho() / "dados").string();
};

void EntradasDoTecnico::Verificar(const std::vector<Caso>& casos) const {
  for (const Caso& c : casos) {
    std::vector<std::string> argumentos;
    for (const std::string& a : c.argumentos)
      argumentos.push_back(Nomes(a));
    const Resultado r = Rodar(argumentos);
    const std::string inicio = Nomes(c.inicio);
    EXPECT_EQ(r.status, c.status) << argumentos.front() << ": " << r.texto;
    EXPECT_EQ(r.texto.rfind(inicio, 0), 0u) << inicio << "\n" << r.texto;
  }
}

// Every subcommand, given a folder, file or data folder it cannot use, says which and why and
// exits with 1; none of them crashes.
TEST_F(EntradasDoTecnico, ABadFileOrFolderIsNamedWithWhyAndExitsWith1) {
  const std::string naoEPasta = ": --data-dir: \"{TICKET}\" não é uma pasta.";
  std::vector<Caso> casos = {
      {{"renderizar", "--modelo", "Epson", "{PASTA}"},
       1,
       "renderizar: não foi possível ler o arquivo \"{PASTA}\": é uma pasta (Is a directory)."},
      {{"renderizar", "--modelo", "1", "{VAZIO}"},
       1,
       "renderizar: o arquivo \"{VAZIO}\" está vazio: não há ticket nele."},
      {{"renderizar", "--modelo", "1", "{PROGRAMA}"},
       1,
       "renderizar: o arquivo \"{PROGRAMA}\" não é um texto de ticket (tem bytes nulos"},
      {{"renderizar", "--modelo", "1", "{PASTA}/nao-existe.txt"},
       1,
       "renderizar: não foi possível ler o arquivo \"{PASTA}/nao-existe.txt\": arquivo ou pasta "
       "não encontrado (No such file or directory)."},
      {{"imprimir", "--porta", "NULL", "--modelo", "Epson", "{PASTA}"},
       1,
       "imprimir: não foi possível ler o arquivo \"{PASTA}\": é uma pasta (Is a directory)."},
      {{"imprimir", "--porta", "NULL", "--modelo", "Epson", "{VAZIO}"},
       1,
       "imprimir: o arquivo \"{VAZIO}\" está vazio: não há ticket nele."},
      {{"imprimir", "--porta", "NULL", "--modelo", "Epson", "/bin/ls"},
       1,
       "imprimir: o arquivo \"/bin/ls\" não é um texto de ticket (tem bytes nulos"},
      {{"--headless", "--data-dir", "{TICKET}", "--ticks", "1"}, 1, naoEPasta.substr(2)},
      {{"configurar", "--data-dir", "{TICKET}", "--usuario", "u", "--email", "e", "--senha-stdin"},
       1,
       "configurar" + naoEPasta},
      {{"configurar", "--data-dir", "{DADOS}", "--ca-file", "{PASTA}", "--usuario", "u", "--email",
        "e", "--senha-stdin"},
       1,
       "configurar: --ca-file: não foi possível ler o arquivo \"{PASTA}\": é uma pasta (Is a "
       "directory)."},
      {{"--headless", "--data-dir", "{DADOS}", "--ca-file", "{VAZIO}", "--ticks", "1"},
       1,
       "--ca-file: o arquivo \"{VAZIO}\" está vazio."},
      {{"status", "--data-dir", "{TICKET}", "--porta", "NULL", "--modelo", "1"},
       1,
       "status" + naoEPasta},
      {{"--data-dir", "{TICKET}", "imprimir", "--porta", "NULL", "--modelo", "1", "{TICKET}"},
       1,
       "imprimir" + naoEPasta},
      {{"comandas-impressas", "--data-dir", "{TICKET}"}, 1, "comandas-impressas" + naoEPasta},
      {{"--data-dir", "{TICKET}", "pedidos-impressos"}, 1, "pedidos-impressos" + naoEPasta},
      {{"reimprimir-comanda", "1", "--data-dir", "{TICKET}"}, 1, "reimprimir-comanda" + naoEPasta},
      {{"reimprimir-pedido", "1", "--data-dir", "{TICKET}"}, 1, "reimprimir-pedido" + naoEPasta},
      {{"reimprimir-recibo", "1", "--data-dir", "{TICKET}"}, 1, "reimprimir-recibo" + naoEPasta},
      {{"ignorar-pendentes", "comandas", "--data-dir", "{TICKET}"},
       1,
       "ignorar-pendentes" + naoEPasta},
      {{"limpar-tabelas", "--sim", "--data-dir", "{TICKET}"}, 1, "limpar-tabelas" + naoEPasta},
      {{"testar-impressora", "--data-dir", "{DADOS}", "--ca-file", "{PASTA}"},
       1,
       "testar-impressora: --ca-file: não foi possível ler o arquivo \"{PASTA}\": é uma pasta"},
  };
  // Permissions do not hold the superuser back.
  if (geteuid() != 0) {
    const std::string fechado = (dir.Caminho() / "fechado.txt").string();
    std::ofstream(fechado) << "TESTE\r\n";
    std::filesystem::permissions(fechado, std::filesystem::perms::none);
    casos.push_back({{"renderizar", "--modelo", "1", fechado},
                     1,
                     "renderizar: não foi possível ler o arquivo \"" + fechado +
                         "\": permissão negada (Permission denied)."});
  }
  Verificar(casos);
}

// Every option that takes a value says, when it is the last word of the line, what value it
// needs, and the line exits with 2.
TEST_F(EntradasDoTecnico, AnOptionWithoutItsValueSaysWhatItNeeds) {
  for (const Subcomando& s : Subcomandos()) {
    for (const std::string& opcao : s.opcoes) {
      const Resultado r = Rodar({s.nome, opcao});
      const std::string inicio = (s.modo ? "" : s.nome + ": ") + opcao + " precisa de ";
      EXPECT_EQ(r.status, 2) << s.nome << " " << opcao << ": " << r.texto;
      EXPECT_EQ(r.texto.rfind(inicio, 0), 0u) << r.texto;
      EXPECT_EQ(r.texto.find("precisa de um valor"), std::string::npos) << r.texto;
    }
  }
  const std::vector<Caso> casos = {
      {{"--data-dir"}, 2, "--data-dir precisa de uma pasta.\n"},
      {{"--data-dir="}, 2, "--data-dir precisa de uma pasta.\n"},
      {{"comandas-impressas", "--data-dir="},
       2,
       "comandas-impressas: --data-dir precisa de uma pasta.\n"},
      {{"--data-dir", "comandas-impressas"},
       2,
       "--data-dir precisa de uma pasta. \"comandas-impressas\" foi tomado como a pasta; "
       "escreva --data-dir PASTA comandas-impressas.\n"},
      {{"imprimir", "--porta", "NULL", "{TICKET}", "--modelo"},
       2,
       "imprimir: --modelo precisa de um modelo de impressora: Epson, Bematech, Elgin, Sweda, "
       "Daruma, EscPosEpson, EscBematech, EscDaruma, EscElgin ou 1 a 4.\n"},
  };
  Verificar(casos);
}

// The settings' model names work wherever a model is asked for, as the command set the
// receipts print with; Daruma, which the settings lack, as the kitchen tickets print it.
TEST_F(EntradasDoTecnico, TheSettingsModelNamesWorkEverywhere) {
  struct Par {
    std::string nome;
    std::string conjunto;
  };
  for (const Par& p : {Par{"Epson", "EscPosEpson"}, Par{"epson", "1"}, Par{"Bematech", "2"},
                       Par{"Elgin", "EscElgin"}, Par{"ELGIN", "4"}, Par{"Sweda", "EscPosEpson"},
                       Par{"Daruma", "EscDaruma"}}) {
    const Resultado porNome = Rodar({"renderizar", "--modelo", p.nome, "--legivel", ticket});
    const Resultado doDriver = Rodar({"renderizar", "--modelo", p.conjunto, "--legivel", ticket});
    EXPECT_EQ(porNome.status, 0) << p.nome << ": " << porNome.texto;
    EXPECT_EQ(porNome.texto, doDriver.texto) << p.nome << " / " << p.conjunto;
  }
  // The command sets do differ, so equal output above means the same set.
  EXPECT_NE(Rodar({"renderizar", "--modelo", "Elgin", ticket}).texto,
            Rodar({"renderizar", "--modelo", "Epson", ticket}).texto);

  const std::vector<Caso> casos = {
      {{"imprimir", "--data-dir", "{DADOS}", "--porta", "NULL", "--modelo", "Epson", "{TICKET}"},
       0,
       "vSaiuImpressao=true\n"},
      {{"status", "--data-dir", "{DADOS}", "--porta", "NULL", "--modelo", "Sweda"}, 0, ""},
      {{"imprimir", "--data-dir", "{DADOS}", "--porta", "NULL", "--modelo", "Zebra", "{TICKET}"},
       2,
       "imprimir: modelo desconhecido \"Zebra\"; use Epson, Bematech, Elgin, Sweda, Daruma, "
       "EscPosEpson, EscBematech, EscDaruma, EscElgin ou 1 a 4.\n"},
      {{"status", "--data-dir", "{DADOS}", "--porta", "NULL", "--modelo", "Epson "},
       2,
       "status: modelo desconhecido \"Epson \""},
      {{"renderizar", "--modelo", "0", "{TICKET}"}, 2, "renderizar: modelo desconhecido \"0\""},
  };
  Verificar(casos);
}

// configurar takes the driver's names too and stores the settings' name for them; the test
// page shows what was stored. Nothing listens at the service address: the settings are saved
// all the same (status 4).
TEST_F(EntradasDoTecnico, ConfigurarStoresTheSettingsNameForADriverName) {
  const std::vector<std::string> servico = {"--data-dir", dados, "--api-url",
                                            "https://127.0.0.1:1/api/"};
  struct Modelo {
    std::string dado;
    int status;
    std::string guardado;  // the model the test page names; "" when refused
  };
  for (const Modelo& m : {Modelo{"EscElgin", 4, "Elgin"}, Modelo{"1", 4, "Epson"},
                          Modelo{"bematech", 4, "Bematech"}, Modelo{"EscDaruma", 2, ""}}) {
    std::vector<std::string> configurar = {"configurar"};
    configurar.insert(configurar.end(), servico.begin(), servico.end());
    configurar.insert(configurar.end(),
                      {"--usuario", "loja", "--email", "loja@kelmora.test", "--senha-stdin",
                       "--impressora", "NULL", "--modelo", m.dado});
    const Resultado r = Rodar(configurar, "senha");
    EXPECT_EQ(r.status, m.status) << m.dado << ": " << r.texto;
    if (m.guardado.empty()) {
      EXPECT_NE(r.texto.find("configurar: --modelo aceita Bematech, Epson, Elgin ou Sweda."),
                std::string::npos)
          << r.texto;
      continue;
    }
    std::vector<std::string> teste = {"testar-impressora"};
    teste.insert(teste.end(), servico.begin(), servico.end());
    const Resultado pagina = Rodar(teste);
    EXPECT_EQ(pagina.status, 0) << pagina.texto;
    EXPECT_NE(pagina.texto.find("Modelo : " + m.guardado + "\n"), std::string::npos)
        << m.dado << ": " << pagina.texto;
  }
}

// A printer that refuses the connection is reported in Portuguese, with the system's words
// kept for the technician.
TEST_F(EntradasDoTecnico, ARefusedConnectionIsToldInPortuguese) {
  const Resultado r = Rodar(
      {"imprimir", "--data-dir", dados, "--porta", "TCP:127.0.0.1:9", "--modelo", "Epson", ticket});
  EXPECT_EQ(r.status, 1) << r.texto;
  EXPECT_NE(r.texto.find("vMensageRetornoErro=impressora de rede 127.0.0.1:9: conexão recusada "
                         "(Connection refused)\n"),
            std::string::npos)
      << r.texto;
}

}  // namespace
}  // namespace kelmora::app
