/*
 * Renders text to printer bytes and sends them through one TPosDevice, and queries the printer
 * over the same port. Two states run side by side: ativo_ says the printer is activated,
 * device_.Ativo() that the port is open. With ControlePorta the port is closed after a send while
 * ativo_ stays set, and AbrirPorta reopens it on demand. Inicializada, kept in the renderer's
 * state, decides whether the next job data is preceded by the initialisation command. Job data
 * goes through EnviarStringDevice; TxRx and EnviarDireto skip that step.
 */
#include "printing/pos_printer.h"

#include <thread>

#include "printing/erro_impressora.h"
#include "printing/nomear_bytes.h"

namespace kelmora::printing {

TPosPrinter::TPosPrinter(const platform::CodePageConverter& paginas, const platform::Clock& relogio,
                         AmbienteDePortas ambiente)
    : log_(relogio), renderer_(paginas, &log_), device_(std::move(ambiente)) {}

TPosPrinter::~TPosPrinter() {
  Desativar();
  // ImprimirCmd can open the port without activating the printer; Desativar then returns early and
  // this call does the closing.
  device_.Desativar();
}

void TPosPrinter::SetPorta(std::string_view porta) {
  device_.SetPorta(porta);
}

void TPosPrinter::SetModelo(TPosPrinterModelo modelo) {
  if (modelo == renderer_.Modelo()) return;
  // Closes the port under the old model, so the next Ativar starts over with the new command set.
  Desativar();
  renderer_.SetModelo(modelo);
}

void TPosPrinter::RegistrarBytes(std::string_view prefixo, std::string_view bytes,
                                 std::string_view sufixo) {
  if (ArqLog().empty()) return;
  std::string entrada(prefixo);
  AnexarBytesNomeados(bytes, entrada);
  entrada += sufixo;
  log_.Registrar(entrada);
}

void TPosPrinter::Ativar() {
  if (ativo_) return;
  const std::optional<std::string> params =
      device_.Tipo() == TPosTipoPorta::dtSerial
          ? std::optional<std::string>(device_.ParamsSerial().Texto())
          : std::nullopt;
  // Logged before the port opens, so a failed activation still leaves its block. The timeout is
  // cut to whole seconds: 2500 gives 2.
  log_.RegistrarBloco(BlocoDeAtivacao(log_.Agora(), renderer_.Comandos().ModeloStr(),
                                      device_.TimeOut() / 1000, device_.Porta(),
                                      NomeDoTipoDePorta(device_.Tipo()), params));
  device_.Ativar();
  // Set before Configurar, which receives this object: an Ativar reached from there returns at
  // once.
  ativo_ = true;
  if (device_.PodeLer()) Configurar(renderer_.Comandos(), renderer_.Estado(), *this);
  renderer_.Estado().Inicializada = false;
  capacidades_.Definir(-2);
}

void TPosPrinter::Desativar() noexcept {
  if (!ativo_) return;
  log_.RegistrarBloco(BlocoDeDesativacao(log_.Agora()));
  device_.Desativar();
  ativo_ = false;
  envioPendente_ = false;
  renderer_.Estado().Inicializada = false;
  capacidades_.Definir(-2);
}

void TPosPrinter::Concluir() {
  if (!ativo_) return;
  if (device_.Ativo()) {
    log_.Registrar("Concluindo a porta: " + device_.Porta());
    try {
      device_.Concluir();
    } catch (...) {
      // The device is already closed when its Concluir raises, but ativo_ and the printer state
      // still have to be reset before the error goes on.
      envioPendente_ = false;
      Desativar();
      throw;
    }
  }
  envioPendente_ = false;
  Desativar();
}

void TPosPrinter::AbrirPorta() {
  if (device_.Ativo()) return;
  log_.Registrar("Ativando a porta: " + device_.Porta());
  device_.Ativar();
}

void TPosPrinter::FecharPorta() noexcept {
  if (!device_.Ativo()) return;
  log_.Registrar("Desativando a porta: " + device_.Porta());
  device_.Desativar();
  envioPendente_ = false;
  // A serial printer keeps its settings across opens; a new connection starts afresh.
  if (device_.Tipo() != TPosTipoPorta::dtSerial) renderer_.Estado().Inicializada = false;
}

void TPosPrinter::ConcluirPorta() {
  if (!device_.Ativo()) return;
  log_.Registrar("Desativando a porta: " + device_.Porta());
  // These resets come before device_.Concluir because it can raise and would skip them.
  envioPendente_ = false;
  if (device_.Tipo() != TPosTipoPorta::dtSerial) renderer_.Estado().Inicializada = false;
  device_.Concluir();
}

void TPosPrinter::EnviarStringDevice(std::string bytes) {
  if (bytes.empty()) return;
  // Outside the try: when opening fails there is no port to close.
  AbrirPorta();
  try {
    bool& inicializada = renderer_.Estado().Inicializada;
    if (!inicializada) {
      const std::string inicializa = renderer_.Comandos().ComandoInicializa();
      // Counts as initialised when the model has no such command or the bytes already contain it.
      // Otherwise, with "I" as the command, "abc" goes out as "Iabc".
      inicializada = inicializa.empty() || bytes.find(inicializa) != std::string::npos;
      // Zera on its own goes out unprefixed and leaves the flag false, so the initialisation falls
      // to the next send.
      if (!inicializada && bytes != renderer_.Comandos().Cmd().Zera) {
        RegistrarBytes("EnviarStringDevice - Inicializando: ", inicializa);
        bytes.insert(0, inicializa);
        inicializada = true;
      }
    }
    RegistrarBytes("EnviarStringDevice(", bytes, ")");
    // Set before the send, so a write that fails partway also counts as pending until the port is
    // closed.
    envioPendente_ = true;
    device_.EnviarString(bytes);
  } catch (...) {
    if (ControlePorta) FecharPorta();
    throw;
  }
  if (!ControlePorta) return;
  // Outside the try, since ConcluirPorta closes the port even when it raises.
  if (ComprovarEntrega) {
    ConcluirPorta();
  } else {
    FecharPorta();
  }
}

void TPosPrinter::Imprimir(std::string_view texto, bool pulaLinha, bool decodificarTags,
                           bool codificarPagina, int copias) {
  // Without ControlePorta the caller must have activated the printer; with it, the next line does
  // so.
  if (!ControlePorta && !ativo_) throw ErroImpressora("Não está Ativo");
  Ativar();
  if (VerificarImpressora) {
    // A write-only port reports just stApenasEscrita, which passes these tests, so printing goes
    // on there.
    const TStatusImpressora status = LerStatusImpressora(1);
    using F = TStatusFlag;
    if (status.Tem(F::stTampaAberta)) throw ErroImpressora("Impressora com Tampa Aberta");
    if (status.Tem(F::stSemPapel)) throw ErroImpressora("Impressora Sem Papel");
    if (status.Tem(F::stOffLine)) throw ErroImpressora("Impressora Desligada");
    if (status.Tem(F::stErro)) throw ErroImpressora("Impressora em Erro");
  }
  log_.Registrar("Imprimir, Copias:" + std::to_string(copias) +
                 ", DecodificarTags:" + (decodificarTags ? "SIM" : "NAO") +
                 ", TraduzirTags:" + (renderer_.TagProcessor().TraduzirTags ? "SIM" : "NAO"));
  RegistrarBytes("", texto);
  const std::string bytes =
      renderer_.Renderizar(texto, pulaLinha, decodificarTags, codificarPagina);
  // Rendered once and sent again for each copy; zero or less sends nothing. With ControlePorta
  // each copy has its own opening of the port, and on a network port its own initialisation.
  for (int i = 0; i < copias; ++i)
    EnviarStringDevice(bytes);
}

void TPosPrinter::ImprimirCmd(std::string_view bytes) {
  EnviarStringDevice(std::string(bytes));
}

void TPosPrinter::Zerar() {
  log_.Registrar("Zerar");
  // Sent apart from the initialisation below, which is not doubled because EnviarStringDevice
  // finds the command already in the bytes.
  EnviarStringDevice(renderer_.Comandos().Cmd().Zera);
  TPosPrinterEstado& estado = renderer_.Estado();
  estado.Inicializada = false;
  // The choice of font B survives the reset; the other font flags are dropped.
  const bool fonteB = estado.FonteStatus.Tem(TFonteFlag::ftFonteB);
  estado.FonteStatus = TFonteStatus();
  if (fonteB) estado.FonteStatus.Incluir(TFonteFlag::ftFonteB);
  log_.Registrar("Inicializar");
  EnviarStringDevice(renderer_.Comandos().ComandoInicializa());
  estado.Inicializada = true;
}

TStatusImpressora TPosPrinter::LerStatusImpressora(int tentativas) {
  if (tentativas < 2) tentativas = 1;
  log_.Registrar("LerStatusImpressora( " + std::to_string(tentativas) + " )");
  TStatusImpressora status;
  // dtNenhum cannot be read either, yet it takes the other branch and is activated, so an
  // undefined port raises instead of reporting a status.
  if (!device_.PodeLer() && device_.Tipo() != TPosTipoPorta::dtNenhum) {
    status.Incluir(TStatusFlag::stApenasEscrita);
  } else {
    const bool estavaAtivo = ativo_;
    try {
      Ativar();
      // Ativar returns at once on an activated printer, even if ControlePorta has closed its port;
      // this reopens it.
      AbrirPorta();
      for (int i = 0; i < tentativas; ++i) {
        // Each attempt starts from an empty status, so flags of a failed read do not linger. If
        // the last attempt fails too, stErroLeitura stays in the result.
        status = TStatusImpressora();
        LerStatus(renderer_.Modelo(), *this, status);
        if (!status.Tem(TStatusFlag::stErroLeitura)) break;
      }
    } catch (...) {
      if (!estavaAtivo) Desativar();
      if (ControlePorta) FecharPorta();
      throw;
    }
    // Puts the activation back as it was found; FecharPorta then does nothing if this already
    // closed the port.
    if (!estavaAtivo) Desativar();
    if (ControlePorta) FecharPorta();
  }
  log_.Registrar(NomesDosStatus(status));
  return status;
}

std::string TPosPrinter::LerInfoImpressora() {
  if (!device_.PodeLer()) {
    capacidades_.Definir(-1);
    return {};
  }
  const bool estavaAtivo = ativo_;
  std::string info;
  try {
    Ativar();
    AbrirPorta();
    info = LerInfo(renderer_.Modelo(), *this);
  } catch (...) {
    if (!estavaAtivo) Desativar();
    if (ControlePorta) FecharPorta();
    throw;
  }
  if (!estavaAtivo) Desativar();
  if (ControlePorta) FecharPorta();
  const auto valor = [&info](std::string_view nome) {
    // Any value other than "1" counts as 0.
    return ValorDaInfo(info, nome) == "1" ? 1 : 0;
  };
  capacidades_.TemGuilhotina = valor("Guilhotina");
  capacidades_.TemCheque = valor("Cheque");
  capacidades_.TemAutenticacao = valor("Autenticacao");
  capacidades_.TemMICR = valor(" MICR");
  return info;
}

std::string TPosPrinter::TxRx(std::string_view consulta, int bytesOuTerminador, int timeoutMs,
                              bool esperaTerminador) {
  AbrirPorta();
  // Drops bytes left from earlier traffic, which would otherwise be taken for the start of this
  // reply.
  device_.Limpar();
  RegistrarBytes("TX -> ", consulta);
  // The query's timeout is temporary and is put back on both paths; left in place it would govern
  // later sends. The port itself stays open for the caller to close.
  const int timeOutAnterior = device_.TimeOut();
  device_.SetTimeOut(timeoutMs);
  std::string resposta;
  try {
    device_.EnviarString(consulta);
    // Printers answer after they have parsed the query; asking for the reply at once only
    // costs a wake-up more.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // bytesOuTerminador has two meanings: with esperaTerminador, 10 reads up to a line feed;
    // without it, 10 asks for ten bytes.
    resposta = esperaTerminador ? device_.LerAte(static_cast<char>(bytesOuTerminador))
                                : device_.LerBytes(static_cast<std::size_t>(bytesOuTerminador));
  } catch (...) {
    device_.SetTimeOut(timeOutAnterior);
    throw;
  }
  device_.SetTimeOut(timeOutAnterior);
  RegistrarBytes("RX <- ", resposta);
  return resposta;
}

void TPosPrinter::EnviarDireto(std::string_view bytes) {
  // Unlike EnviarStringDevice, this adds no initialisation, leaves envioPendente_ alone and keeps
  // the port open afterwards.
  AbrirPorta();
  RegistrarBytes("TX -> ", bytes);
  device_.EnviarString(bytes);
}

}  // namespace kelmora::printing
