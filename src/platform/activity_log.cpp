#include "platform/activity_log.h"

#include <system_error>

#include "platform/text_file.h"

namespace kelmora::platform {

std::string_view AparaBrancos(std::string_view texto) {
  std::size_t inicio = 0;
  std::size_t fim = texto.size();
  while (inicio < fim && static_cast<unsigned char>(texto[inicio]) <= ' ')
    ++inicio;
  while (fim > inicio && static_cast<unsigned char>(texto[fim - 1]) <= ' ')
    --fim;
  return texto.substr(inicio, fim - inicio);
}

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

std::filesystem::path FileActivityLog::CaminhoLog() const {
  const LocalDateTime agora = relogio_.Agora();
  const std::filesystem::path pasta =
      raiz_.PastaLog() / pasta_ / (QuatroDigitos(agora.ano) + DoisDigitos(agora.mes));
  std::error_code erro;
  std::filesystem::create_directories(pasta, erro);
  return pasta / (DoisDigitos(agora.dia) + DoisDigitos(agora.mes) + ".txt");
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
  if (!passoAparado.empty()) {
    linha += '.';
    linha += passoAparado;
  }
  linha += " - ";
  linha += mensagem;
  return linha;
}

void FileActivityLog::RegistrarLog(std::string_view formulario, std::string_view passo,
                                   std::string_view mensagem) noexcept {
  try {
    if (variante_ == Variante::JanelaPrincipal && raiz_.LogDesabilitado()) return;
    const std::filesystem::path arquivo = CaminhoLog();
    const std::string linha = MontarLinha(formulario, passo, mensagem, relogio_.Agora());
    AnexarAoArquivo(arquivo, paginas_.Utf8ParaAnsi(linha) + "\r\n");
  } catch (...) {
    // The log is never a reason for anything else to fail: the line is dropped.
  }
}

}  // namespace kelmora::platform
