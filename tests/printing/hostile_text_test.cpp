#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "printing/linhas_arquivo_pedido.h"
#include "printing/linhas_impressao_pedido.h"
#include "printing/registro_de_tags.h"
#include "printing/texto_do_layout.h"
#include "printing/texto_inerte.h"
#include "render_fixture.h"
#include "support/hex.h"

// Texts from the service on the kitchen ticket and the delivery receipt: whatever tags or
// control bytes they hold, the printer gets text, never a command.
namespace kelmora::printing {
namespace {

using M = TPosPrinterModelo;
using testing::Hex;
using testing::Paginas;
using testing::ParaHex;

// ---------------------------------------------------------------------------------------------
// The function itself.

struct CasoInerte {
  std::string texto;
  std::string esperado;
};

TEST(InertText, AngleBracketsBecomeSquareOnesAndControlBytesBlanks) {
  const std::vector<CasoInerte> casos{
      {"Coca-Cola 2L (gelada)", "Coca-Cola 2L (gelada)"},
      {"", ""},
      {"a > b", "a > b"},
      {"frango -> sem pele", "frango -> sem pele"},
      {"<b>x</b>", "[b]x[/b]"},
      {"<", "["},
      {">", ">"},
      {"a > b <c> d > e", "a > b [c] d ] e"},
      {"<zera", "[zera"},
      {"<<n>>", "[[n]]"},
      {"Portão </abre_gaveta> açaí", "Portão [/abre_gaveta] açaí"},
      {"€ 5 <n>ñ</n> 日本", "€ 5 [n]ñ[/n] 日本"},
      {"Feijão\x1B@", "Feijão @"},
      {"linha\r\noutra\tcoluna", "linha  outra coluna"},
      {std::string("a\0b", 3), "a b"},
      {"\x10\x14\x01\x7F", "    "},
  };
  for (const CasoInerte& c : casos) {
    const std::string inerte = TextoInerte(c.texto);
    EXPECT_EQ(inerte, c.esperado) << ParaHex(c.texto);
    EXPECT_EQ(Comprimento(inerte), Comprimento(c.texto)) << ParaHex(c.texto);
    EXPECT_TRUE(platform::Utf8Valido(inerte)) << ParaHex(c.texto);
  }
}

TEST(InertText, EachByteAlone) {
  for (int b = 0; b < 256; ++b) {
    const std::string texto(1, static_cast<char>(b));
    std::string esperado = texto;
    if (b < 0x20 || b == 0x7F) esperado = " ";
    if (b == '<') esperado = "[";
    EXPECT_EQ(TextoInerte(texto), esperado) << "byte " << b;
  }
}

// ---------------------------------------------------------------------------------------------
// Both layouts, every text of the service, the four command sets.

// A hostile text and what it must show on paper.
struct Hostil {
  std::string nome;
  std::string texto;
  std::string mostra;
};

// The text as it prints: the same characters, with brackets for angle brackets and blanks for
// control bytes. No hostile text below has a ">" before its first "<".
std::string Visivel(std::string texto) {
  for (char& c : texto) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '<') c = '[';
    if (c == '>') c = ']';
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return texto;
}

// Every registered tag (and the closing tag of every block), so a new tag is covered when it
// is registered; unclosed tags; each control byte; a line of 1,000 characters.
std::vector<Hostil> TextosHostis() {
  std::vector<Hostil> textos;
  auto tag = [&textos](std::string texto) {
    const std::string visivel = Visivel(texto);
    textos.push_back({texto, texto + " azul", visivel});
  };
  for (const TagRegistrada& r : RegistroDeTags()) {
    tag(std::string(r.nome));
    if (r.bloco) tag("</" + std::string(r.nome.substr(1)));
  }
  tag("</ZERA>");
  textos.push_back({"bloco", "<ce>x</ce><qrcode>http://a</qrcode>", "[ce]x[/ce]"});
  textos.push_back({"ignorar", "<ignorar_tags></zera></ignorar_tags>", "[ignorar_tags]"});
  textos.push_back({"aberta", "Rua </corte_total", "Rua [/corte_total"});
  textos.push_back({"sem fim", "<zera", "[zera"});
  textos.push_back({"so o sinal", "a < b", "a [ b"});
  for (int b = 0; b <= 0x7F; ++b) {
    if (b >= 0x20 && b < 0x7F) continue;
    const std::string texto = "Rua" + std::string(1, static_cast<char>(b)) + "A";
    textos.push_back({"byte " + std::to_string(b), texto, "Rua A"});
  }
  std::string longa;
  while (longa.size() < 1000)
    longa += "</corte_total>\x1B@";
  longa.resize(1000);
  textos.push_back({"1000 caracteres", longa, "[/corte_total] @"});
  return textos;
}

const std::vector<Hostil>& Hostis() {
  static const std::vector<Hostil> textos = TextosHostis();
  return textos;
}

// What the printer receives for the lines of a layout: the work file (ANSI, CR LF) as the
// print job renders it.
std::string BytesDaImpressora(const std::vector<std::string>& linhas, M modelo) {
  std::string arquivo;
  for (const std::string& linha : linhas)
    arquivo += Paginas().Utf8ParaAnsi(linha) + "\r\n";
  PosRenderer renderer = testing::RendererDoFormulario(modelo);
  return renderer.Renderizar(TextoDoTrabalho(arquivo, modelo, renderer.Estado()), false, true,
                             true);
}

const platform::LocalDateTime kAgora{2026, 12, 14, 16, 3, 18, 0};

DadosImpressaoPedido Ticket() {
  DadosImpressaoPedido dados;
  dados.Tipo = "P";
  dados.Numero = 42;
  dados.OBSERVACAOCOMANDA = "Sem cebola";
  dados.DataEntrega = platform::LocalDateTime{2026, 12, 14, 18, 30, 0, 0};
  dados.Linhas = {{"P", 1, "Pizza", "bem passada"}, {"A", 1, "Borda", ""}};
  return dados;
}

DadosArquivoPedido Recibo() {
  DadosArquivoPedido dados;
  dados.Empresa = {"Pizzaria Bella", "CNPJ 12.345.678/0001-90", "1133334444", "Volte sempre", 1};
  CabecalhoDoRecibo& p = dados.Pedido;
  p.Data = {2026, 12, 14, 19, 45, 10, 0};
  p.DataEntrega = "14/12/2026 20:30:00";
  p.CodigoPedido = 4521;
  p.Nome = "Maria";
  p.Logradouro = "Rua das Flores";
  p.Numero = "120";
  p.Bairro = "Centro";
  p.Cidade = "Itu";
  p.UF = "SP";
  p.Telefone = "11987654321";
  p.Observacao = "Portão azul";
  p.ValorTotal = 20;
  p.ValorTroco = 50;
  p.Troco = 30;
  p.FormaPagamentoNome = "Dinheiro";
  dados.Linhas = {{"P", 12, "Pizza", 1, "UN", 12, 12, "bem passada"},
                  {"A", 40, "Borda", 1, "UN", 8, 8, std::nullopt}};
  return dados;
}

// One text of the service on one of the layouts.
struct Campo {
  std::string nome;
  // The printer's bytes for the layout with `texto` in this field.
  std::function<std::string(const std::string& texto, M modelo)> imprimir;
  bool maiusculas = false;  // the layout prints it in upper case
  bool inteiro = true;      // false: the layout prints only some of its characters
};

std::string NoTicket(const std::function<void(DadosImpressaoPedido&)>& por, M modelo) {
  DadosImpressaoPedido dados = Ticket();
  por(dados);
  return BytesDaImpressora(LinhasImpressaoPedido(dados, kAgora, {}), modelo);
}

std::string NoRecibo(const std::function<void(DadosArquivoPedido&)>& por, M modelo) {
  DadosArquivoPedido dados = Recibo();
  por(dados);
  return BytesDaImpressora(
      LinhasArquivoPedido(dados, {"www.google.com", platform::RegionalFormats{}, Paginas()}),
      modelo);
}

template <typename Dados>
using Escrever = std::function<void(Dados&, const std::string&)>;

Campo DoTicket(std::string nome, Escrever<DadosImpressaoPedido> escrever) {
  return {"Ticket" + nome, [escrever](const std::string& texto, M modelo) {
            return NoTicket([&](DadosImpressaoPedido& d) { escrever(d, texto); }, modelo);
          }};
}

Campo DoRecibo(std::string nome, Escrever<DadosArquivoPedido> escrever, bool maiusculas = false,
               bool inteiro = true) {
  return {"Recibo" + nome,
          [escrever](const std::string& texto, M modelo) {
            return NoRecibo([&](DadosArquivoPedido& d) { escrever(d, texto); }, modelo);
          },
          maiusculas, inteiro};
}

const std::vector<Campo>& Campos() {
  using S = const std::string&;
  static const std::vector<Campo> campos{
      DoTicket("ObservacaoComanda", [](auto& d, S t) { d.OBSERVACAOCOMANDA = t; }),
      DoTicket("NomeDoItem", [](auto& d, S t) { d.Linhas[0].NomeProduto = t; }),
      DoTicket("ObservacaoDoItem", [](auto& d, S t) { d.Linhas[0].Observacao = t; }),
      DoTicket("NomeDoAdicional", [](auto& d, S t) { d.Linhas[1].NomeProduto = t; }),
      DoRecibo("NomeDaEmpresa", [](auto& d, S t) { d.Empresa.Nome = t; }),
      DoRecibo("DadosDaEmpresa", [](auto& d, S t) { d.Empresa.Dados = t; }),
      // Grouped as a phone number: only some of its characters print.
      DoRecibo(
          "TelefoneDaEmpresa", [](auto& d, S t) { d.Empresa.Telefone = t; }, false, false),
      DoRecibo("DataEntrega", [](auto& d, S t) { d.Pedido.DataEntrega = t; }),
      DoRecibo("NomeDoCliente", [](auto& d, S t) { d.Pedido.Nome = t; }),
      DoRecibo("Logradouro", [](auto& d, S t) { d.Pedido.Logradouro = t; }),
      DoRecibo("Numero", [](auto& d, S t) { d.Pedido.Numero = t; }),
      DoRecibo("Bairro", [](auto& d, S t) { d.Pedido.Bairro = t; }),
      DoRecibo("Cidade", [](auto& d, S t) { d.Pedido.Cidade = t; }),
      DoRecibo("UF", [](auto& d, S t) { d.Pedido.UF = t; }),
      DoRecibo("Telefone", [](auto& d, S t) { d.Pedido.Telefone = t; }),
      DoRecibo("Observacao", [](auto& d, S t) { d.Pedido.Observacao = t; }),
      DoRecibo(
          "FormaDePagamento", [](auto& d, S t) { d.Pedido.FormaPagamentoNome = t; }, true),
      DoRecibo("NomeDoItem", [](auto& d, S t) { d.Linhas[0].NomeProduto = t; }),
      DoRecibo("UnidadeDoItem", [](auto& d, S t) { d.Linhas[0].UnidadeMedida = t; }),
      DoRecibo("ObservacaoDoItem", [](auto& d, S t) { d.Linhas[0].Observacao = t; }),
      DoRecibo("NomeDoAdicional", [](auto& d, S t) { d.Linhas[1].NomeProduto = t; }),
      DoRecibo("ObservacaoDoAdicional", [](auto& d, S t) { d.Linhas[1].Observacao = t; }),
  };
  return campos;
}

// The four families: Epson (and the Elgin kitchen printers driven as Epson), Bematech, Daruma,
// and the Elgin receipt printers (EscVox).
const M kModelos[] = {M::ppEscPosEpson, M::ppEscBematech, M::ppEscDaruma, M::ppEscVox};

std::string Familia(M modelo) {
  switch (modelo) {
    case M::ppEscBematech:
      return "Bematech";
    case M::ppEscDaruma:
      return "Daruma";
    case M::ppEscVox:
      return "Elgin";
    default:
      return "Epson";
  }
}

// Where two renderings first differ, for a readable failure.
std::string Diferenca(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i])
    ++i;
  const std::size_t inicio = i < 8 ? 0 : i - 8;
  return "first difference at byte " + std::to_string(i) + ": " + ParaHex(a.substr(inicio, 24)) +
         " | " + ParaHex(b.substr(inicio, 24));
}

class HostileText : public ::testing::TestWithParam<std::tuple<std::size_t, M>> {};

// The ticket with the hostile text prints exactly what it prints with the same text written
// plainly (brackets, blanks): the same commands, byte for byte, and the text shows.
TEST_P(HostileText, PrintsAsPlainTextWithNoCommandOfItsOwn) {
  const auto [indice, modelo] = GetParam();
  const Campo* campo = &Campos()[indice];
  for (const Hostil& h : Hostis()) {
    SCOPED_TRACE(h.nome);
    const std::string hostil = campo->imprimir(h.texto, modelo);
    const std::string simples = campo->imprimir(Visivel(h.texto), modelo);
    ASSERT_EQ(Comprimento(Visivel(h.texto)), Comprimento(h.texto));
    EXPECT_TRUE(hostil == simples) << Diferenca(hostil, simples);
    if (campo->inteiro) {
      const std::string mostra = campo->maiusculas ? Maiusculas(h.mostra) : h.mostra;
      EXPECT_NE(hostil.find(mostra), std::string::npos) << mostra;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, HostileText,
                         ::testing::Combine(::testing::Range(std::size_t{0}, Campos().size()),
                                            ::testing::ValuesIn(kModelos)),
                         [](const auto& p) {
                           return Campos()[std::get<0>(p.param)].nome + "_" +
                                  Familia(std::get<1>(p.param));
                         });

// The note that opened the drawer and cut the ticket in two, with the commands counted as each
// model's command set writes them: no drawer kick, no reset, no full cut, one partial cut.
TEST(HostileNote, OpensNoDrawerAndCutsNothingOnAnyModel) {
  const std::string nota = "Portao </abre_gaveta>\x10\x14\x01 azul </corte_total></zera>";
  for (const M modelo : kModelos) {
    SCOPED_TRACE(Familia(modelo));
    const std::string bytes =
        NoTicket([&nota](DadosImpressaoPedido& d) { d.Linhas[0].Observacao = nota; }, modelo);
    PosRenderer renderer = testing::RendererDoFormulario(modelo);
    TPosPrinterClass& comandos = renderer.Comandos();
    auto vezes = [&bytes](const std::string& comando) {
      std::size_t n = 0;
      for (auto i = bytes.find(comando); i != std::string::npos; i = bytes.find(comando, i + 1))
        ++n;
      return n;
    };
    const std::string gaveta = comandos.ComandoGaveta(0);
    if (!gaveta.empty()) {
      EXPECT_EQ(vezes(gaveta), 0u) << ParaHex(gaveta);
    }
    EXPECT_EQ(vezes(Hex("10 14")), 0u);
    EXPECT_EQ(vezes(comandos.Cmd().Zera), 1u);  // the ticket's own, at its start
    if (!comandos.Cmd().CorteTotal.empty() &&
        comandos.Cmd().CorteTotal != comandos.Cmd().CorteParcial) {
      EXPECT_EQ(vezes(comandos.Cmd().CorteTotal), 0u);
    }
    EXPECT_EQ(vezes(comandos.Cmd().CorteParcial), 1u);
    EXPECT_NE(bytes.find("Obs: Portao [/abre_gaveta]    azul [/corte_total][/zera]"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace kelmora::printing
