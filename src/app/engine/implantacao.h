#pragma once

#include <filesystem>
#include <string>

#include "platform/data_root.h"
#include "printing/pos_device.h"

// The deployment settings of an installation: the service's production and test base
// addresses, the credentials pre-filled in a test installation, the map host of the receipts'
// directions link, an extra trusted certificate authority and the request time-outs. They live
// in <root>/ControleImpressaoKelmoraPDV/Implantacao.json; a missing file or member keeps the
// default below, and the command line may override the base address and the CA file.
namespace kelmora::app {

struct Implantacao {
  static constexpr const char* kArquivo = "Implantacao.json";

  std::string enderecoProducao = "https://api.kelmorapdv.com.br/api/";
  std::string enderecoHomologacao = "https://homologacao.kelmorapdv.com.br/api/";
  std::string usuarioTeste = "homologacao";
  std::string senhaTeste = "homologacao";
  std::string emailTeste = "homologacao@kelmorapdv.com.br";
  std::string hostMapas = "www.google.com";
  std::string arquivoCA;
  long tempoConexaoMs = 10000;
  long tempoTotalMs = 60000;
  // How many backups of the local database are kept (<root>/ControleImpressaoKelmoraPDV/Backup,
  // the newest ones); at least 1.
  long copiasDeSeguranca = 3;
  // The printer log (<temp>/logImpressora.txt): the size past which it is moved aside, and
  // how many older files are kept.
  long logImpressoraBytes = 10L * 1024 * 1024;
  long logImpressoraArquivos = 5;
  // Days of activity logs kept (one file per day); 0 keeps them all.
  long diasDeLogDeAtividades = 0;
  // How long a network printer's end of the connection is waited for after a job, in ms: its
  // close proves it kept the ticket, a reset that it dropped it; a printer that keeps its end
  // open costs this per connection (two per ticket). Up to 10000.
  long esperaDoFimDaConexaoMs = printing::kEsperaDoFimPadrao.count();

  // The file's values over the defaults. Throws std::runtime_error naming the file when it
  // exists but cannot be read as a JSON object.
  static Implantacao Carregar(const platform::DataRoot& raiz);
  static std::filesystem::path Caminho(const platform::DataRoot& raiz);
};

}  // namespace kelmora::app
