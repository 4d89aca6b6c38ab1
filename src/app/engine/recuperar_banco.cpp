#include "app/engine/recuperar_banco.h"

#include <exception>
#include <vector>

#include "api/alertas.h"
#include "dispatch/ciclo_de_impressao.h"
#include "platform/console.h"
#include "platform/instancia_unica.h"
#include "store/substituir_banco_danificado.h"

namespace kelmora::app {

namespace {

std::string Lista(const std::vector<std::filesystem::path>& arquivos) {
  std::string texto;
  for (const auto& arquivo : arquivos)
    texto += (texto.empty() ? "" : ", ") + arquivo.string();
  return texto.empty() ? "(nenhum arquivo restava)" : texto;
}

// Every channel at once, as the print alerts do.
void Avisar(EstadoDoControlador& estado, const store::SubstituicaoDoBanco& feita,
            bool configuracaoReescrita) {
  const auto& dep = estado.Dependencias();
  const auto log = [&estado](const std::string& mensagem) {
    estado.RegistrarLog(kPassoRecuperarBanco, mensagem);
  };
  const std::string guardados = Lista(feita.guardados);
  std::string alerta = "O banco de dados local estava danificado: " + feita.motivo + "\r\n" +
                       "A cópia danificada foi guardada em " + guardados + ".\r\n";
  std::string status;
  log("Banco danificado : " + feita.motivo);
  for (const auto& arquivo : feita.guardados)
    log("Cópia danificada guardada em " + arquivo.string());
  for (const std::string& recusada : feita.recusadas)
    log("Cópia de segurança recusada : " + recusada);

  const std::string voltam =
      "Comandas e pedidos que o KelmoraPDV ainda lista voltam no próximo ciclo; itens impressos ";
  if (feita.restaurada) {
    const std::string data = dep.formatos.DataHora(feita.restaurada->data);
    log("Cópia de segurança restaurada : " + feita.restaurada->arquivo.string() + " de " + data);
    alerta += "Restaurada a cópia de segurança de " + data + " (" +
              feita.restaurada->arquivo.string() + ").\r\n" +
              "Comandas e pedidos que o KelmoraPDV ainda lista voltam no próximo ciclo; os itens "
              "que a cópia tem como pendentes e que o KelmoraPDV já não lista são marcados sem "
              "imprimir. Só podem sair mais uma vez os itens impressos e ainda não confirmados "
              "ao KelmoraPDV quando o banco foi danificado.";
    status = "Banco de dados local danificado: restaurada a cópia de segurança de " + data +
             "; a cópia danificada está em " + feita.guardados.front().string() + ".";
  } else if (configuracaoReescrita) {
    log("Nenhuma cópia de segurança boa em " + feita.pastaDeCopias.string() +
        " : banco novo criado com as configurações em uso");
    alerta += "Nenhuma cópia de segurança boa em " + feita.pastaDeCopias.string() +
              ": um banco novo foi criado com as configurações em uso.\r\n" + voltam +
              "e ainda não confirmados podem sair mais uma vez.";
    status =
        "Banco de dados local danificado e sem cópia de segurança: banco novo criado com as "
        "configurações em uso.";
  } else {
    log("Nenhuma cópia de segurança boa em " + feita.pastaDeCopias.string() +
        " : banco novo criado, sem configurações");
    alerta += "Nenhuma cópia de segurança boa em " + feita.pastaDeCopias.string() +
              ": um banco novo e vazio foi criado.\r\n"
              "Informe de novo as configurações (aba Configuração, ou o subcomando "
              "configurar).";
    status =
        "Banco de dados local danificado e sem cópia de segurança: banco novo criado; "
        "informe de novo as configurações.";
  }
  api::AlertarBancoDeDados(estado.Console(), alerta);
  estado.Console().AtualizarStatus(status);
  estado.Console().AdicionarLinhaLog(
      platform::LinhaDoLogDeTela(dep.relogio.Agora(), dep.formatos, status));
}

// RecuperarBanco for the steps that must go on: a failure is reported, and the next check
// tries again.
bool RecuperarComAviso(EstadoDoControlador& estado, const std::string& motivo) {
  try {
    RecuperarBanco(estado, motivo);
    return true;
  } catch (const std::exception& e) {
    const std::string texto = std::string("O banco de dados local está danificado (") + motivo +
                              ") e não pôde ser recuperado: " + e.what();
    estado.RegistrarLog(kPassoRecuperarBanco, std::string("Except : ") + e.what());
    api::AlertarBancoDeDados(estado.Console(), texto);
    estado.Console().AtualizarStatus(texto);
    return false;
  }
}

}  // namespace

void RecuperarBanco(EstadoDoControlador& estado, const std::string& motivo) {
  const auto& dep = estado.Dependencias();
  // Only the program that holds the data root's controller lock replaces the store: a subcommand
  // beside a running controller would pull the file from under it. Without the lock, this
  // program takes it for the restore, or leaves the store to the controller that holds it.
  std::unique_ptr<platform::InstanciaUnica> travaDaRaiz;
  if (!estado.donoDaRaiz && !dep.raiz.MultiplasInstanciasPermitidas()) {
    travaDaRaiz = platform::TentarInstanciaUnica(dep.raiz.TravaDoControlador());
    if (!travaDaRaiz) {
      estado.RegistrarLog(kPassoRecuperarBanco,
                          "Banco danificado : " + motivo + " : deixado ao controlador em execução");
      throw store::ErroBanco("o banco local " + dep.raiz.ArquivoBanco().string() +
                             " está danificado (" + motivo +
                             "), e o controlador em execução nesta pasta vai recuperá-lo no "
                             "próximo ciclo; tente de novo em alguns instantes");
    }
  }
  estado.banco.Desconectar();
  // An index behind its table is mended in place: nothing of the store is lost, and nothing
  // need be restored.
  if (const auto indices = store::ReconstruirIndicesDanificados(dep.raiz.ArquivoBanco())) {
    std::string nomes;
    for (const std::string& indice : *indices)
      nomes += (nomes.empty() ? "" : ", ") + indice;
    const std::string texto =
        "Banco danificado : " + motivo + " : índices reconstruídos no lugar (REINDEX): " + nomes;
    estado.RegistrarLog(kPassoRecuperarBanco, texto);
    estado.Console().AdicionarLinhaLog(
        platform::LinhaDoLogDeTela(dep.relogio.Agora(), dep.formatos, texto));
    if (estado.banco.ConectarBanco()) estado.primeiraConfiguracao = false;
    return;
  }
  store::SubstituicaoDoBanco feita =
      store::SubstituirBancoDanificado(dep.raiz, dep.relogio.Agora(), motivo);
  if (feita.feitaPorOutro) {
    estado.RegistrarLog(kPassoRecuperarBanco,
                        "Banco danificado : " + motivo + " : recuperado por outro programa");
    if (estado.banco.ConectarBanco()) estado.primeiraConfiguracao = false;
    return;
  }
  // A restored backup opens as any existing file; with none, a new file and its tables.
  if (estado.banco.ConectarBanco()) estado.primeiraConfiguracao = false;
  // A running controller has its settings in memory: newer than any backup, and all a new
  // store needs to go on polling.
  const bool reescrita = estado.configuracaoCarregada &&
                         estado.configuracaoNoBanco.InserirAlterar(estado.configuracao);
  // A backup of the store as it now stands, soon (a polling engine makes it).
  estado.copiaPedida = feita.restaurada.has_value() || reescrita;
  estado.recuperacao = feita;
  Avisar(estado, feita, reescrita);
}

void ConferirBanco(EstadoDoControlador& estado) {
  if (estado.banco.ArquivoMovido()) {
    // Another program put another file in its place (a technician, a restore from elsewhere):
    // this connection's writes would all fail.
    estado.RegistrarLog(kPassoRecuperarBanco,
                        "O arquivo do banco local foi trocado por outro programa: reaberto");
    estado.banco.Desconectar();
  }
  if (!estado.banco.Conectado()) {
    // A recovery failed before: the next attempt starts with opening the file.
    try {
      estado.ConectarBanco();
    } catch (const std::exception& e) {
      estado.RegistrarLog(kPassoRecuperarBanco, std::string("Except : ") + e.what());
      estado.Console().AtualizarStatus(std::string("Banco de dados local: ") + e.what());
    }
    return;
  }
  const store::Verificacao verificacao =
      estado.verificarIntegridade ? store::Verificacao::Integridade : store::Verificacao::Abertura;
  estado.verificarIntegridade = false;
  try {
    estado.banco.ConferirArquivo(verificacao);
  } catch (const store::ErroBanco& e) {
    if (e.Danificado()) {
      RecuperarComAviso(estado, e.what());
    } else {
      // Locked by another program, the disk gone for a moment: the cycle's steps report what
      // they meet.
      estado.RegistrarLog(kPassoRecuperarBanco, std::string("Except : ") + e.what());
    }
  }
}

bool RecuperarSeDanificado(EstadoDoControlador& estado) {
  const auto dano = estado.banco.Dano();
  return dano && RecuperarComAviso(estado, *dano);
}

}  // namespace kelmora::app
