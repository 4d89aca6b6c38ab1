/*
 * Turns a port text into an open connection in stages: SetPorta deduces a type through
 * DeduzirPorta, DestinoDe maps it to a path or a refusal, and CriarPorta builds the medium that
 * Ativar connects. Deduction and mapping are free functions that take the queues, folders and
 * system as arguments and keep no state. TPosDevice owns the open port in fisica_ and sets ativo_
 * once the connection has succeeded. Sends and reads pass through Fisica(), which raises when the
 * port is not active, so Ativar has to come first.
 */
#include "printing/pos_device.h"

#include "platform/caminho_da_porta.h"
#include "printing/erro_impressora.h"

namespace kelmora::printing {

namespace {

// Folds a to z alone and leaves other bytes as they are, so the result does not depend on the
// locale, and accented letters match only in the same case.
char Maiuscula(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Maiuscula(a[i]) != Maiuscula(b[i])) return false;
  }
  return true;
}

bool ComecaCom(std::string_view texto, std::string_view prefixo) {
  return texto.size() >= prefixo.size() && IguaisSemCaixa(texto.substr(0, prefixo.size()), prefixo);
}

bool TerminaCom(std::string_view texto, std::string_view sufixo) {
  // The size test has to run first: with a text shorter than the suffix the unsigned subtraction
  // would wrap and substr would throw out_of_range.
  return texto.size() >= sufixo.size() &&
         IguaisSemCaixa(texto.substr(texto.size() - sufixo.size()), sufixo);
}

std::string_view Aparar(std::string_view texto) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative, pass for blanks
  // and be stripped, damaging accented letters at the ends.
  while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ')
    texto.remove_prefix(1);
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ')
    texto.remove_suffix(1);
  return texto;
}

// Starts as a serial or parallel port does without being one ("COM1\..\x", "LPT", "COM1:",
// "\\.\pipe\x"): never a file, and a spooler queue only when one of that name is installed.
bool PareceDispositivo(std::string_view texto) {
  return ComecaCom(texto, "COM") || ComecaCom(texto, "LPT") || ComecaCom(texto, "\\\\.\\");
}

}  // namespace

const char* NomeDoTipoDePorta(TPosTipoPorta tipo) {
  switch (tipo) {
    case TPosTipoPorta::dtTCP:
      return "TCP";
    case TPosTipoPorta::dtSerial:
      return "Serial";
    case TPosTipoPorta::dtParalela:
      return "Parallel";
    case TPosTipoPorta::dtRawPrinter:
      return "RawPrinter";
    case TPosTipoPorta::dtArquivo:
      return "File";
    case TPosTipoPorta::dtNenhum:
      break;
  }
  return "Nenhum";
}

std::string TPosSerialParams::Texto() const {
  return std::to_string(baud) + "," + std::to_string(bitsDeDados) + "," + paridade + "," +
         std::to_string(bitsDeParada) + " sem controle de fluxo";
}

std::optional<std::string> ProcurarImpressora(std::string_view nome,
                                              const std::vector<std::string>& instaladas) {
  // A whole pass for full names runs first, so with "\\SRV\HP" and "HP" installed, "hp" selects
  // "HP" even when the network queue is listed earlier.
  for (const std::string& instalada : instaladas) {
    if (IguaisSemCaixa(instalada, nome)) return instalada;
  }
  for (const std::string& instalada : instaladas) {
    std::string_view semServidor = instalada;
    if (semServidor.rfind("\\\\", 0) != 0) continue;
    // Starting at 2 steps over the leading pair: in "\\SRV\HP" the backslash found is at 5, and
    // the rest from 6 is "HP".
    const std::size_t barra = semServidor.find('\\', 2);
    if (barra == std::string_view::npos) continue;
    if (IguaisSemCaixa(semServidor.substr(barra + 1), nome)) return instalada;
  }
  return std::nullopt;
}

PortaDeduzida DeduzirPorta(std::string_view entrada, const std::vector<std::string>& instaladas) {
  PortaDeduzida porta;
  porta.texto = std::string(Aparar(entrada));
  const std::string& t = porta.texto;
  // Device names are tested before the queues, so an installed queue called COM1 cannot take the
  // place of the serial port.
  if (auto dispositivo = platform::PortaDeDispositivoDoNome(t)) {
    porta.texto = dispositivo->nome;
    porta.tipo = dispositivo->tipo == platform::PortaDeDispositivo::Tipo::Serial
                     ? TPosTipoPorta::dtSerial
                     : TPosTipoPorta::dtParalela;
  } else if (t == "*") {
    porta.tipo = TPosTipoPorta::dtRawPrinter;
  } else if (ComecaCom(t, "NULL")) {
    porta.tipo = TPosTipoPorta::dtNenhum;
  } else if (ComecaCom(t, "TCP:")) {
    porta.tipo = TPosTipoPorta::dtTCP;
  } else if (ComecaCom(t, "RAW:")) {
    porta.tipo = TPosTipoPorta::dtRawPrinter;
  } else if (TerminaCom(t, ".TXT") || ComecaCom(t, "FILE:")) {
    porta.tipo = TPosTipoPorta::dtArquivo;
  } else if (!t.empty() && ProcurarImpressora(t, instaladas)) {
    // The lookup serves only as a test: the text keeps the name as typed, not the installed
    // spelling. "\\SRV\HP" becomes a queue here when installed; otherwise its backslash makes it
    // dtArquivo below.
    porta.tipo = TPosTipoPorta::dtRawPrinter;
  } else if (PareceDispositivo(t)) {
    // Neither a port nor a file: refused when activated.
  } else if (t.find('\\') != std::string::npos) {
    porta.tipo = TPosTipoPorta::dtArquivo;
  }
  // A text that matched nothing keeps dtNenhum; Ativar accepts that type only for a text beginning
  // with NULL.
  return porta;
}

DestinoDaPorta DestinoDe(const PortaDeduzida& porta, const AmbienteDePortas& ambiente,
                         platform::SistemaDasPortas sistema) {
  const std::string& t = porta.texto;
  DestinoDaPorta destino;
  switch (porta.tipo) {
    case TPosTipoPorta::dtSerial:
    case TPosTipoPorta::dtParalela:
      // The dereference relies on the pair coming from DeduzirPorta, which sets these two types
      // only when this same lookup succeeded.
      destino.caminho = platform::CaminhoDaPorta(*platform::PortaDeDispositivoDoNome(t),
                                                 ambiente.pastaPortas, sistema);
      destino.dispositivo = true;
      return destino;
    case TPosTipoPorta::dtArquivo:
      break;
    case TPosTipoPorta::dtNenhum:
      // Other unmatched words and NULL leave without a refusal here, and Ativar tells those apart.
      if (PareceDispositivo(t)) {
        destino.recusa = "Porta " + t +
                         " não reconhecida: uma porta serial é COM1 a COM9999 (ou \\\\.\\COM1 a "
                         "\\\\.\\COM9999) e uma paralela é LPT1 a LPT9999, e nenhuma impressora "
                         "instalada tem esse nome";
      }
      return destino;
    case TPosTipoPorta::dtTCP:
    case TPosTipoPorta::dtRawPrinter:
      return destino;
  }
  // Only dtArquivo gets this far, and that type covers network names as well as plain files.
  const bool naRede = ComecaCom(t, "\\\\");
  if (naRede && !platform::ImprimeNoCompartilhamento(sistema)) {
    destino.recusa = "Porta " + t +
                     " não permitida neste sistema: instale a impressora compartilhada como uma "
                     "fila do sistema de impressão (CUPS) e informe o nome da fila";
  } else if (platform::EhImpressoraCompartilhada(t)) {
    // Written to the share as to a device: opened for every send, never created.
    destino.caminho = t;
    destino.dispositivo = true;
  } else if (naRede) {
    destino.recusa = "Porta " + t +
                     " não permitida: uma impressora compartilhada é informada como "
                     "\\\\SERVIDOR\\NOME";
  } else {
    const std::filesystem::path arquivo = ArquivoDaPorta(t, ambiente.pastaArquivos);
    if (arquivo.empty()) {
      destino.recusa =
          "Porta " + t +
          " não permitida: uma porta de arquivo é um nome de arquivo dentro da pasta " +
          ambiente.pastaArquivos.string();
    }
    destino.caminho = arquivo.string();
  }
  return destino;
}

EnderecoTcp EnderecoDaPortaTcp(std::string_view texto) {
  // The min keeps substr from throwing on a text shorter than the four-character prefix.
  // "TCP:host:9101" leaves "host:9101", which splits into "host" and "9101".
  const std::string_view resto = texto.substr(std::min<std::size_t>(4, texto.size()));
  const std::size_t doisPontos = resto.find(':');
  EnderecoTcp tcp;
  // Without a colon doisPontos is npos, and substr then takes the whole rest as the address.
  tcp.endereco = std::string(resto.substr(0, doisPontos));
  if (doisPontos != std::string_view::npos)
    tcp.porta = std::string(resto.substr(doisPontos + 1, 5));
  // Also covers "TCP:host:", where the colon is present but nothing follows it.
  if (tcp.porta.empty()) tcp.porta = "9100";
  return tcp;
}

std::filesystem::path ArquivoDaPorta(std::string_view texto, const std::filesystem::path& pasta) {
  if (ComecaCom(texto, "FILE:")) texto.remove_prefix(5);
  // Absolute names and drives would leave the folder; so would any "..".
  if (texto.empty() || texto.front() == '/' || texto.front() == '\\' ||
      texto.find(':') != std::string_view::npos) {
    return {};
  }
  // The path grows part by part on top of pasta. A part holds no separator or colon, so appending
  // it cannot replace the folder, as operator/= does with an absolute path.
  std::filesystem::path arquivo = pasta;
  std::size_t inicio = 0;
  bool algum = false;
  // "sub//./a.txt" yields "sub", "", "." and "a.txt", of which the first and last are appended.
  // After the last part inicio is size + 1, which ends the loop.
  while (inicio <= texto.size()) {
    // Both separators split on every system, so "a\..\b" is refused even where a backslash is an
    // ordinary character in file names.
    std::size_t fim = texto.find_first_of("/\\", inicio);
    if (fim == std::string_view::npos) fim = texto.size();
    const std::string_view parte = texto.substr(inicio, fim - inicio);
    if (parte == "..") return {};
    if (!parte.empty() && parte != ".") {
      arquivo /= std::string(parte);
      algum = true;
    }
    inicio = fim + 1;
  }
  // After the prefix, a text such as "." names no file; returning arquivo would hand back the
  // folder itself.
  if (!algum) return {};
  return arquivo;
}

TPosDevice::TPosDevice(AmbienteDePortas ambiente) : ambiente_(std::move(ambiente)) {}

TPosDevice::~TPosDevice() {
  Desativar();
}

void TPosDevice::SetPorta(std::string_view texto) {
  if (ativo_) throw ErroImpressora("Não é possível mudar a Porta com o Dispositivo Ativo");
  std::vector<std::string> instaladas;
  // With no queues passed in, this trial shows what the text is by form alone. "COM1" is settled
  // and spares the spooler a query, while "COMPRAS" gives dtNenhum and "\\SRV\HP" gives dtArquivo,
  // and both may still be queues.
  const PortaDeduzida previa = DeduzirPorta(texto, {});
  // Only a text that matches no fixed form can name an installed printer; the spooler is asked
  // only then.
  const bool podeSerFila =
      previa.tipo == TPosTipoPorta::dtNenhum || previa.tipo == TPosTipoPorta::dtArquivo;
  if (podeSerFila && ambiente_.spooler != nullptr && !previa.texto.empty() &&
      !ComecaCom(previa.texto, "NULL") && !TerminaCom(previa.texto, ".TXT") &&
      !ComecaCom(previa.texto, "FILE:")) {
    instaladas = ambiente_.spooler->Impressoras();
  }
  const PortaDeduzida porta = DeduzirPorta(texto, instaladas);
  porta_ = porta.texto;
  tipo_ = porta.tipo;
  fisica_.reset();
}

bool TPosDevice::PodeLer() const {
  return tipo_ == TPosTipoPorta::dtTCP || tipo_ == TPosTipoPorta::dtSerial;
}

std::unique_ptr<PortaFisica> TPosDevice::CriarPorta(const DestinoDaPorta& destino) const {
  // A factory replaces the real media, but dtNenhum goes to CriarPortaNula either way. It receives
  // the port text with its prefix still on, such as "RAW:".
  if (ambiente_.fabrica != nullptr && tipo_ != TPosTipoPorta::dtNenhum) {
    return ambiente_.fabrica->Criar(tipo_, porta_);
  }
  switch (tipo_) {
    case TPosTipoPorta::dtTCP: {
      EnderecoTcp tcp = EnderecoDaPortaTcp(porta_);
      return CriarPortaTcp(std::move(tcp.endereco), std::move(tcp.porta), porta_);
    }
    case TPosTipoPorta::dtSerial:
      return CriarPortaSerial(destino.caminho, porta_);
    case TPosTipoPorta::dtParalela:
      return CriarPortaParalela(destino.caminho, porta_);
    case TPosTipoPorta::dtArquivo:
      // A shared printer has the type dtArquivo but is written through the same kind of port as
      // LPT.
      if (destino.dispositivo) return CriarPortaParalela(destino.caminho, porta_);
      return CriarPortaArquivo(destino.caminho, porta_);
    case TPosTipoPorta::dtRawPrinter:
      return CriarPortaSpooler(ambiente_.spooler,
                               ComecaCom(porta_, "RAW:") ? porta_.substr(4) : porta_,
                               ambiente_.documento);
    case TPosTipoPorta::dtNenhum:
      break;
  }
  return CriarPortaNula();
}

void TPosDevice::Ativar() {
  if (ativo_) return;
  const DestinoDaPorta destino =
      DestinoDe({porta_, tipo_}, ambiente_, platform::SistemaDestaMaquina());
  // Refusals are raised before a port is made, also when a factory is set.
  if (!destino.recusa.empty()) throw ErroImpressora(destino.recusa);
  if (porta_.empty() || (tipo_ == TPosTipoPorta::dtNenhum && !ComecaCom(porta_, "NULL"))) {
    throw ErroImpressora("Porta não definida");
  }
  // Held locally until Conectar returns: if that throws, the new port is destroyed and the device
  // stays inactive with fisica_ empty.
  std::unique_ptr<PortaFisica> fisica = CriarPorta(destino);
  fisica->Conectar(Milissegundos(timeOut_));
  fisica_ = std::move(fisica);
  ativo_ = true;
}

void TPosDevice::Desativar() noexcept {
  if (fisica_) fisica_->Desconectar();
  fisica_.reset();
  ativo_ = false;
}

void TPosDevice::Concluir() {
  // Ownership moves out and the flag is cleared before the call that can raise, so the device is
  // already inactive whatever happens there, and the port is destroyed on leaving.
  std::unique_ptr<PortaFisica> fisica = std::move(fisica_);
  ativo_ = false;
  if (fisica) fisica->Concluir(ambiente_.esperaDoFim);
}

PortaFisica& TPosDevice::Fisica() {
  if (!ativo_ || !fisica_) throw ErroImpressora("Porta " + porta_ + " não está ativa");
  return *fisica_;
}

void TPosDevice::EnviarString(std::string_view bytes) {
  // The timeout is read at each call, so SetTimeOut also acts on an open port; TPosPrinter::TxRx
  // relies on that.
  Fisica().Enviar(bytes, Milissegundos(timeOut_));
}

std::string TPosDevice::LerBytes(std::size_t quantidade) {
  return Fisica().Ler(quantidade, Milissegundos(timeOut_));
}

std::string TPosDevice::LerAte(char terminador) {
  return Fisica().LerAte(terminador, Milissegundos(timeOut_));
}

void TPosDevice::Limpar() {
  Fisica().Limpar();
}

}  // namespace kelmora::printing
