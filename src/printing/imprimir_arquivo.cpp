/*
 * Runs one ticket as one job and turns its exceptions into the form's result fields. Both entry
 * points wrap their lines in a loader and pass it to Executar, so an unreadable file ends in the
 * same handlers as a printer failure. Executar sets up the driver, loads the lines, activates the
 * port, reads the status, prints, beeps and concludes, in that order. Jobs share driver_ and
 * textoImpressao_, so a form can run only one at a time.
 */
#include <optional>
#include <system_error>

#include "platform/arquivo_de_texto.h"
#include "platform/texto_do_erro.h"
#include "printing/erro_impressora.h"
#include "printing/f_impressao_pedidos.h"
#include "printing/separar_linhas.h"

// The print job of the ticket form: every kitchen ticket, delivery receipt and test page goes
// out through here.
namespace kelmora::printing {

std::vector<std::string> LerLinhasDoArquivo(const std::filesystem::path& arquivo) {
  std::error_code erro;
  std::optional<std::string> conteudo = platform::LerArquivo(arquivo, erro);
  if (!conteudo) {
    throw ErroImpressora("Não é possível abrir o arquivo \"" + arquivo.string() +
                         "\": " + platform::TextoDoErro(erro));
  }
  return SepararLinhas(*conteudo);
}

void TfImpressaoPedidos::ImprimirArquivo(const std::filesystem::path& arquivo,
                                         TPosPrinterModelo modelo, bool /*corteParcial*/,
                                         bool zerar, bool centraliza) {
  Executar([&arquivo] { return LerLinhasDoArquivo(arquivo); }, modelo, zerar, centraliza);
}

void TfImpressaoPedidos::ImprimirLinhas(std::vector<std::string> linhas, TPosPrinterModelo modelo,
                                        bool zerar, bool centraliza) {
  // The loader moves the lines out, so Executar may call it only once.
  Executar([&linhas] { return std::move(linhas); }, modelo, zerar, centraliza);
}

void TfImpressaoPedidos::Executar(const std::function<std::vector<std::string>()>& carregar,
                                  TPosPrinterModelo modelo, bool zerar, bool centraliza) {
  try {
    TPosPrinterEstado& estado = driver_.Estado();
    estado.ConfigLogo.IgnorarLogo = true;
    driver_.SetModelo(modelo);
    // Dropped before loading, so a job whose file cannot be read does not keep the previous
    // ticket's lines.
    textoImpressao_.clear();
    driver_.SetPorta(porta_);
    if (ambiente_.portas != nullptr) ambiente_.portas->InicioDoTrabalho(porta_, modelo);
    driver_.SetArqLog(CaminhoLogImpressora());
    // Exactly these upper-case letters: a "tcp:" port keeps one connection for the whole job.
    driver_.ControlePorta = porta_.rfind("TCP", 0) == 0 || porta_.rfind("COM", 0) == 0;
    RegistrarLog("ImprimirArquivo", "Porta : " + porta_);
    // Loaded before Ativar: an unreadable file throws here and the printer is never activated.
    textoImpressao_ = carregar();
    if (zerar && modelo != TPosPrinterModelo::ppEscBematech) driver_.Zerar();
    if (modelo == TPosPrinterModelo::ppEscDaruma) {
      textoImpressao_.insert(textoImpressao_.end(), 4, std::string());
    } else if (modelo == TPosPrinterModelo::ppEscBematech) {
      estado.LinhasEntreCupons = 0;
    }
    // The logo is ignored throughout the set-up, Zerar included, and allowed again only from
    // activation on.
    estado.ConfigLogo.IgnorarLogo = false;
    driver_.Ativar();
    driver_.VerificarImpressora = true;
    estado.ConfigQRCode.SetTipo(2);
    estado.ConfigQRCode.SetLarguraModulo(4);
    estado.ConfigQRCode.SetErrorLevel(0);
    try {
      // A status read that throws does not stop the job. Its text goes to vMensageRetornoErro and
      // the ticket is still sent, so that field can be filled while vSaiuImpressao is true.
      const TStatusImpressora status = driver_.LerStatusImpressora(1);
      vMensageRetornoLerStatus =
          status.Vazio() ? std::string()
                         : "Erro na leitura da Impressora/Porta de comunicação. Verifique!";
    } catch (const std::exception& e) {
      vMensageRetornoErro = e.what();
    }
    if (centraliza && modelo != TPosPrinterModelo::ppEscBematech) {
      driver_.ImprimirCmd(driver_.Renderer().Comandos().Cmd().AlinhadoCentro);
    }
    driver_.Imprimir(JuntarLinhas(textoImpressao_), false, true, true, 1);
    if (modelo != TPosPrinterModelo::ppEscBematech) Bipar();
    // Has to come before the success flag: an exception from Concluir must still count the ticket
    // as not printed.
    driver_.Concluir();
    vSaiuImpressao = true;
    RegistrarLog("ImprimirArquivo", "Fim");
  } catch (const ErroImpressora& e) {
    // This error type has its own handler because it alone tells whether the connection was what
    // failed.
    vSaiuImpressao = false;
    vMensageRetornoErro = e.what();
    vFalhaDeConexao = e.SemConexao();
  } catch (const std::exception& e) {
    vSaiuImpressao = false;
    vMensageRetornoErro = e.what();
  }
  // Reached after success and after either handler, so the log is closed in each case.
  driver_.FecharArqLog();
}

void TfImpressaoPedidos::Bipar() {
  // Once the printer kept the ticket, a beep that does not go out must not make the ticket
  // count as not printed: it would come out again. It is only logged then, and its own
  // connection is not waited for.
  if (!driver_.EnviosConcluidos()) {
    // The sends are not concluded yet, so the beep shares the ticket's fate: an exception here
    // goes up to Executar and fails the job.
    driver_.ImprimirCmd(driver_.Renderer().Comandos().Cmd().Beep);
    return;
  }
  driver_.ComprovarEntrega = false;
  try {
    driver_.ImprimirCmd(driver_.Renderer().Comandos().Cmd().Beep);
  } catch (const std::exception& e) {
    RegistrarLog("ImprimirArquivo",
                 std::string("Ticket impresso; o bipe não foi enviado: ") + e.what());
  }
  // Reached even when the beep failed, as the handler swallows the exception; otherwise the next
  // job would run without proof of delivery.
  driver_.ComprovarEntrega = true;
}

}  // namespace kelmora::printing
