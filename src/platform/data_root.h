#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The data root: the one folder that holds the database, the activity logs, the marker files
// and (off Windows, or when moved with --data-dir) the temp folder with the print work files.
//
//   Windows default   C:\Norvadelix, temp folder C:\temp
//   elsewhere         $NORVADELIX_HOME, else ~/.local/share/Norvadelix; temp folder <root>/temp
//   --data-dir DIR    DIR, temp folder DIR/temp, on every system
namespace kelmora::platform {

class DataRoot {
 public:
  // Marker files: only their existence counts, never their content.
  static constexpr const char* kMarcadorMultiplasInstancias = "MultiplasInstancias.txt";
  static constexpr const char* kMarcadorDesabilitaLog = "desabilitalog.txt";
  static constexpr const char* kMarcadorHomologacao = "Homologacao.txt";
  static constexpr const char* kPastaPrograma = "ControleImpressaoKelmoraPDV";
  static constexpr const char* kPastaLog = "Log";
  static constexpr const char* kArquivoBanco = "Banco.sqlite";
  static constexpr const char* kArquivoTravaDoControlador = "ControleImpressaoKelmoraPDV.lock";

  DataRoot(std::filesystem::path raiz, std::filesystem::path temp);

  // The root a front end runs with: --data-dir when given, else the platform default.
  static DataRoot Resolver(const std::optional<std::filesystem::path>& dataDir);

  const std::filesystem::path& Raiz() const { return raiz_; }
  // The folder of the print work files and the printer log.
  const std::filesystem::path& Temp() const { return temp_; }
  std::filesystem::path PastaLog() const { return raiz_ / kPastaLog; }
  std::filesystem::path PastaPrograma() const { return raiz_ / kPastaPrograma; }
  std::filesystem::path ArquivoBanco() const { return PastaPrograma() / kArquivoBanco; }
  // The lock file one controller holds while it polls this root (platform/instancia_unica.h).
  std::filesystem::path TravaDoControlador() const {
    return PastaPrograma() / kArquivoTravaDoControlador;
  }

  bool MultiplasInstanciasPermitidas() const;
  bool LogDesabilitado() const;
  bool Homologacao() const;

  // Whether `pasta`/`nome` exists, the name compared without regard to case as the shops'
  // file systems do, so "DesabilitaLog.TXT" switches the log off as well.
  static bool MarcadorExiste(const std::filesystem::path& pasta, const std::string& nome);

 private:
  std::filesystem::path raiz_;
  std::filesystem::path temp_;
};

// Platform defaults (data_root_posix.cpp / data_root_win32.cpp).
std::filesystem::path RaizPadrao();
std::filesystem::path TempPadrao(const std::filesystem::path& raiz);

}  // namespace kelmora::platform
