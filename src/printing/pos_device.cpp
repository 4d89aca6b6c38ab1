#include "printing/pos_device.h"

#include "platform/caminho_da_porta.h"
#include "printing/erro_impressora.h"

namespace kelmora::printing {

namespace {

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
  return texto.size() >= sufixo.size() &&
         IguaisSemCaixa(texto.substr(texto.size() - sufixo.size()), sufixo);
}

std::string_view Aparar(std::string_view texto) {
  while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ')
    texto.remove_prefix(1);
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ')
    texto.remove_suffix(1);
  return texto;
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
  for (const std::string& instalada : instaladas) {
    if (IguaisSemCaixa(instalada, nome)) return instalada;
  }
  for (const std::string& instalada : instaladas) {
    std::string_view semServidor = instalada;
    if (semServidor.rfind("\\\\", 0) != 0) continue;
    const std::size_t barra = semServidor.find('\\', 2);
    if (barra == std::string_view::npos) continue;
    if (IguaisSemCaixa(semServidor.substr(barra + 1), nome)) return instalada;
  }
  return std::nullopt;
}

PortaDeduzida DeduzirPorta(std::string_view entrada, const std::vector<std::string>& instaladas) {
  PortaDeduzida porta;
  porta.texto = std::string(Aparar(entrada));
  std::string& t = porta.texto;
  if (ComecaCom(t, "LPT") || ComecaCom(t, "COM")) {
    for (char& c : t)
      c = Maiuscula(c);
  }
  if (t == "*") {
    porta.tipo = TPosTipoPorta::dtRawPrinter;
  } else if (ComecaCom(t, "NULL")) {
    porta.tipo = TPosTipoPorta::dtNenhum;
  } else if (ComecaCom(t, "TCP:")) {
    porta.tipo = TPosTipoPorta::dtTCP;
  } else if (ComecaCom(t, "RAW:")) {
    porta.tipo = TPosTipoPorta::dtRawPrinter;
  } else if (TerminaCom(t, ".TXT") || ComecaCom(t, "FILE:")) {
    porta.tipo = TPosTipoPorta::dtArquivo;
  } else if (ComecaCom(t, "LPT")) {
    porta.tipo = TPosTipoPorta::dtParalela;
  } else if (ComecaCom(t, "COM") || ComecaCom(t, "\\\\.\\")) {
    porta.tipo = TPosTipoPorta::dtSerial;
  } else if (!t.empty() && ProcurarImpressora(t, instaladas)) {
    porta.tipo = TPosTipoPorta::dtRawPrinter;
  } else if (t.find('\\') != std::string::npos) {
    porta.tipo = TPosTipoPorta::dtArquivo;
  }
  return porta;
}

EnderecoTcp EnderecoDaPortaTcp(std::string_view texto) {
  const std::string_view resto = texto.substr(std::min<std::size_t>(4, texto.size()));
  const std::size_t doisPontos = resto.find(':');
  EnderecoTcp tcp;
  tcp.endereco = std::string(resto.substr(0, doisPontos));
  if (doisPontos != std::string_view::npos)
    tcp.porta = std::string(resto.substr(doisPontos + 1, 5));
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
  std::filesystem::path arquivo = pasta;
  std::size_t inicio = 0;
  bool algum = false;
  while (inicio <= texto.size()) {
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

std::unique_ptr<PortaFisica> TPosDevice::CriarPorta() const {
  if (ambiente_.fabrica != nullptr && tipo_ != TPosTipoPorta::dtNenhum) {
    return ambiente_.fabrica->Criar(tipo_, porta_);
  }
  switch (tipo_) {
    case TPosTipoPorta::dtTCP: {
      EnderecoTcp tcp = EnderecoDaPortaTcp(porta_);
      return CriarPortaTcp(std::move(tcp.endereco), std::move(tcp.porta), porta_);
    }
    case TPosTipoPorta::dtSerial:
      return CriarPortaSerial(platform::CaminhoDaPortaSerial(porta_, ambiente_.pastaPortas),
                              porta_);
    case TPosTipoPorta::dtParalela:
      return CriarPortaParalela(platform::CaminhoDaPortaParalela(porta_, ambiente_.pastaPortas),
                                porta_);
    case TPosTipoPorta::dtArquivo: {
      const std::filesystem::path arquivo = ArquivoDaPorta(porta_, ambiente_.pastaArquivos);
      if (arquivo.empty()) {
        throw ErroImpressora("Porta " + porta_ +
                             " não permitida: uma porta de arquivo é um nome de arquivo dentro "
                             "da pasta " +
                             ambiente_.pastaArquivos.string());
      }
      return CriarPortaArquivo(arquivo, porta_);
    }
    case TPosTipoPorta::dtRawPrinter:
      return CriarPortaSpooler(ambiente_.spooler,
                               ComecaCom(porta_, "RAW:") ? porta_.substr(4) : porta_);
    case TPosTipoPorta::dtNenhum:
      break;
  }
  return CriarPortaNula();
}

void TPosDevice::Ativar() {
  if (ativo_) return;
  if (porta_.empty() || (tipo_ == TPosTipoPorta::dtNenhum && !ComecaCom(porta_, "NULL"))) {
    throw ErroImpressora("Porta não definida");
  }
  std::unique_ptr<PortaFisica> fisica = CriarPorta();
  fisica->Conectar(Milissegundos(timeOut_));
  fisica_ = std::move(fisica);
  ativo_ = true;
}

void TPosDevice::Desativar() noexcept {
  if (fisica_) fisica_->Desconectar();
  fisica_.reset();
  ativo_ = false;
}

PortaFisica& TPosDevice::Fisica() {
  if (!ativo_ || !fisica_) throw ErroImpressora("Porta " + porta_ + " não está ativa");
  return *fisica_;
}

void TPosDevice::EnviarString(std::string_view bytes) {
  Fisica().Enviar(bytes, Milissegundos(timeOut_));
}

void TPosDevice::ConcluirEnvio() {
  // Short: a printer that does not close its end after a job only delays the next step.
  constexpr Milissegundos kEsperaPeloFim{500};
  Fisica().Concluir(kEsperaPeloFim);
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
