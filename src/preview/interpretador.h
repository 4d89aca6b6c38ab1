#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the virtual printer understands of the byte streams of the four printer protocols it
// emulates (Epson ESC/POS, Bematech, Daruma, Elgin): printable text, the style, alignment,
// cut, beep and QR commands, and the status and information queries, which it must answer.
namespace kelmora::preview {

enum class Protocolo { Epson, Bematech, Daruma, Elgin };

// "epson", "bematech", "daruma", "elgin"; the driver's names ("EscPosEpson", "EscVox"...) and
// model numbers 1 to 4 are accepted too.
std::optional<Protocolo> ProtocoloDoNome(std::string_view nome);
const char* NomeDoProtocolo(Protocolo protocolo);

struct Estilo {
  bool condensado = false;
  bool expandido = false;
  bool alturaDupla = false;
  bool negrito = false;
  bool sublinhado = false;
  bool italico = false;
  bool invertido = false;
  bool operator==(const Estilo&) const = default;
};

enum class Alinhamento { Esquerda, Centro, Direita };

struct Evento {
  enum class Tipo {
    Texto,        // `dados`: printable bytes in the printer's code page (850)
    FimDeLinha,   // line feed
    Estilo,       // `estilo` is the whole new style
    Alinhamento,  // `alinhamento`
    Corte,        // `cortePacial`
    Bip,
    QrCode,      // `dados`: the content; `moduloQr`, `nivelQr`
    Inicializa,  // printer reset (ESC @)
    Consulta,    // `dados`: a status or information query, to be answered
  };
  Tipo tipo = Tipo::Texto;
  std::string dados;
  Estilo estilo;
  Alinhamento alinhamento = Alinhamento::Esquerda;
  bool cortePacial = true;
  int moduloQr = 4;
  char nivelQr = 'L';
};

// Turns a stream of printer bytes into events. Bytes may arrive in any pieces: a command cut
// between two pieces waits for the rest.
class Interpretador {
 public:
  explicit Interpretador(Protocolo protocolo) : protocolo_(protocolo) {}
  void Alimentar(std::string_view bytes, std::vector<Evento>& eventos);
  Protocolo Protocolo_() const { return protocolo_; }

 private:
  // The length of the command at the start of `b` after emitting its events; 0 when it is not
  // complete yet.
  std::size_t Passo(std::string_view b, std::vector<Evento>& eventos);
  std::size_t Esc(std::string_view b, std::vector<Evento>& eventos);
  std::size_t Gs(std::string_view b, std::vector<Evento>& eventos);
  std::size_t EscDaruma(std::string_view b, std::vector<Evento>& eventos);
  std::size_t EscBematech(std::string_view b, std::vector<Evento>& eventos);
  std::size_t EscEpson(std::string_view b, std::vector<Evento>& eventos);
  std::size_t CodigoDeBarras(std::string_view b, std::vector<Evento>& eventos);
  void MudarEstilo(const Estilo& novo, std::vector<Evento>& eventos);
  void Alinhar(int n, std::vector<Evento>& eventos);
  void EstiloPorModo(unsigned char n, std::vector<Evento>& eventos);

  Protocolo protocolo_;
  std::string pendente_;
  Estilo estilo_;
  // Epson keeps the QR code's settings and content until it is printed.
  std::string qrGuardado_;
  int moduloQr_ = 3;
  char nivelQr_ = 'L';
};

}  // namespace kelmora::preview
