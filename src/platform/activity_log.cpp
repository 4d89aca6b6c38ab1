/*
 * Appends one stamped line per call to a text file chosen by the day, and gives up in silence when
 * it cannot. RegistrarLog leads: under the lock it asks Desligado (main window variant only),
 * reads the clock, has MontarLinha build the text and CaminhoLogDoDia the path, then hands the
 * ANSI bytes to Anexar. The lock guards what is remembered between calls: the last marker listing
 * and the last folder made.
 */
#include "platform/activity_log.h"

#include <chrono>
#include <system_error>

#include "platform/arquivo_de_texto.h"

namespace kelmora::platform {

// The casts matter where char is signed: bytes of accented letters would be negative and be cut as
// blanks. Blank-only text gives an empty view, and the result points into the caller's text.
std::string_view AparaBrancos(std::string_view texto) {
  std::size_t inicio = 0;
  std::size_t fim = texto.size();
  while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= ' ')
    ++inicio;
  while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= ' ')
    --fim;
  return texto.substr(inicio, fim - inicio);
}

// Keeps references to `relogio` and `paginas`, so both must outlive the log. Without a dot in the
// executable's name, find gives npos and substr takes the whole name.
FileActivityLog::FileActivityLog(Variante variante, DataRoot raiz, const Clock& relogio,
                                 RegionalFormats formatos, const CodePageConverter& paginas,
                                 const std::string& nomeExecutavel)
    : variante_(variante),
      raiz_(std::move(raiz)),
      relogio_(relogio),
      formatos_(formatos),
      paginas_(paginas),
      pasta_(variante == Variante::FormularioImpressao
                 ? std::string(kPastaFormularioImpressao)
                 : nomeExecutavel.substr(0, nomeExecutavel.find('.'))) {}

std::filesystem::path FileActivityLog::CaminhoLogDoDia(const LocalDateTime& agora) const {
  return raiz_.PastaLog() / pasta_ / (QuatroDigitos(agora.ano) + DoisDigitos(agora.mes)) /
         (DoisDigitos(agora.dia) + DoisDigitos(agora.mes) + ".txt");
}

std::filesystem::path FileActivityLog::CaminhoLog() const {
  const std::filesystem::path arquivo = CaminhoLogDoDia(relogio_.Agora());
  std::error_code erro;
  std::filesystem::create_directories(arquivo.parent_path(), erro);
  return arquivo;
}

std::string FileActivityLog::MontarLinha(std::string_view formulario, std::string_view passo,
                                         std::string_view mensagem,
                                         const LocalDateTime& agora) const {
  std::string linha = "[";
  if (variante_ == Variante::JanelaPrincipal) {
    linha += DoisDigitos(agora.dia) + formatos_.separadorData + DoisDigitos(agora.mes) +
             formatos_.separadorData + DoisDigitos(agora.ano % 100) + ' ' +
             DoisDigitos(agora.hora) + formatos_.separadorHora + DoisDigitos(agora.minuto) +
             formatos_.separadorHora + DoisDigitos(agora.segundo) + formatos_.separadorHora +
             TresDigitos(agora.milissegundo);
  } else {
    linha += formatos_.DataHora(agora);
  }
  linha += "] : ";
  linha += formulario;
  const std::string_view passoAparado = AparaBrancos(passo);
  // A blank step loses its dot too: form "F" with step "  " gives "F - message".
  if (!passoAparado.empty()) {
    linha += '.';
    linha += passoAparado;
  }
  linha += " - ";
  linha += mensagem;
  return linha;
}

bool FileActivityLog::Desligado() {
  std::error_code erro;
  // Read before the listing: a change made during it leaves an older time in marcador_, so the
  // next call lists again.
  const auto hora = std::filesystem::last_write_time(raiz_.Raiz(), erro);
  if (!erro && marcador_.valida && marcador_.horaDaRaiz == hora) return marcador_.desligado;
  const bool desligado = raiz_.LogDesabilitado();
  // A folder may change again within the resolution of its file system's clock without its
  // time moving, so a listing is reused only when the folder had been still for a while.
  const auto agora = std::filesystem::file_time_type::clock::now();
  // With a change 1 s ago `valida` is false and the next call lists again; with one 10 s ago the
  // answer holds until the folder's time moves.
  marcador_ = {!erro && agora - hora > std::chrono::seconds(2), hora, desligado};
  return desligado;
}

bool FileActivityLog::Anexar(const std::filesystem::path& arquivo, const std::string& linha) {
  const std::filesystem::path pasta = arquivo.parent_path();
  std::error_code erro;
  if (pasta != pastaCriada_) {
    std::filesystem::create_directories(pasta, erro);
    pastaCriada_ = pasta;
  }
  if (AnexarAoArquivo(arquivo, linha)) return true;
  // The folders went away since they were made (a technician tidying up): make them again.
  std::filesystem::create_directories(pasta, erro);
  return AnexarAoArquivo(arquivo, linha);
}

void FileActivityLog::RegistrarLog(std::string_view formulario, std::string_view passo,
                                   std::string_view mensagem) noexcept {
  try {
    // Locked inside the try because lock may throw, which would end the program in a noexcept
    // function.
    const std::lock_guard<std::mutex> travado(trava_);
    if (variante_ == Variante::JanelaPrincipal && Desligado()) return;
    // One reading serves both stamp and path, so a line written around midnight lands in the file
    // of the day it shows.
    const LocalDateTime agora = relogio_.Agora();
    const std::string linha = MontarLinha(formulario, passo, mensagem, agora);
    Anexar(CaminhoLogDoDia(agora), paginas_.Utf8ParaAnsi(linha) + "\r\n");
  } catch (...) {
    // The log is never a reason for anything else to fail: the line is dropped.
  }
}

}  // namespace kelmora::platform
