/*
 * Runs print jobs on one thread per printer and hands their results back to the calling thread.
 * Enfileirar starts a lane's thread with its first job, Executar takes the jobs one by one and
 * leaves each result in terminados_, and Concluir empties that queue through the callbacks. One
 * mutex covers queues, results and flags, and is released while a job or a callback runs. Jobs
 * must be queued before Concluir, because a lane with nothing left ends once fechado_ is set.
 */
#include "dispatch/filas_de_impressao.h"

#include "printing/pos_device.h"

namespace kelmora::dispatch {

std::string ChaveDaImpressora(std::string_view porta) {
  const printing::PortaDeduzida deduzida = printing::DeduzirPorta(porta, {});
  std::string chave = deduzida.texto;
  for (char& c : chave) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (deduzida.tipo == printing::TPosTipoPorta::dtTCP) {
    const printing::EnderecoTcp tcp = printing::EnderecoDaPortaTcp(chave);
    chave = "TCP:" + tcp.endereco + ":" + tcp.porta;
  }
  return chave;
}

FilasDeImpressao::FilasDeImpressao(const std::atomic<bool>* parada, SemConexao& semConexao)
    : parada_(parada), semConexao_(semConexao) {}

FilasDeImpressao::~FilasDeImpressao() {
  Cancelar();
  Encerrar();
}

bool FilasDeImpressao::Parando() const {
  return cancelado_ || (parada_ != nullptr && parada_->load());
}

void FilasDeImpressao::Enfileirar(std::string_view porta, Trabalho trabalho,
                                  AoTerminar aoTerminar) {
  const std::string chave = ChaveDaImpressora(porta);
  std::lock_guard<std::mutex> trava(mutex_);
  ++emAndamento_;
  auto [posicao, nova] = filas_.try_emplace(chave);
  Fila& fila = posicao->second;
  fila.itens.push_back({std::move(trabalho), std::move(aoTerminar)});
  // The new thread keeps a reference to its Fila. Inserting other lanes does not move the elements
  // of a std::map, so it holds until Encerrar has joined the thread and clears the map.
  if (nova) {
    if (const auto falha = semConexao_.find(chave); falha != semConexao_.end()) {
      fila.semConexao = std::make_unique<ResultadoDoTrabalho>(falha->second);
    }
    fila.thread = std::thread([this, &fila] { Executar(fila); });
  }
  mudou_.notify_all();
}

void FilasDeImpressao::Executar(Fila& fila) {
  std::unique_lock<std::mutex> trava(mutex_);
  while (true) {
    // Closing alone does not end the lane: jobs still queued are taken first, so each one yields a
    // result for Concluir.
    mudou_.wait(trava, [&] { return !fila.itens.empty() || fechado_; });
    if (fila.itens.empty()) return;
    Item item = std::move(fila.itens.front());
    fila.itens.pop_front();
    ResultadoDoTrabalho resultado;
    if (Parando()) {
      resultado.situacao = ResultadoDoTrabalho::Situacao::Cancelado;
    } else if (fila.semConexao) {
      resultado = *fila.semConexao;
      resultado.situacao = ResultadoDoTrabalho::Situacao::NaoTentado;
    } else {
      trava.unlock();
      try {
        resultado = item.trabalho();
      } catch (const std::exception& e) {
        resultado.situacao = ResultadoDoTrabalho::Situacao::Falhou;
        resultado.erro = e.what();
      } catch (...) {
        resultado.situacao = ResultadoDoTrabalho::Situacao::Falhou;
        resultado.erro = "erro desconhecido na impressão";
      }
      trava.lock();
      // Only a connection failure closes the lane; after another kind of failure the next job is
      // still tried.
      if (!resultado.Impresso() && resultado.falhaDeConexao) {
        fila.semConexao = std::make_unique<ResultadoDoTrabalho>(resultado);
      }
    }
    terminados_.push_back({std::move(item.aoTerminar), std::move(resultado)});
    mudou_.notify_all();
  }
}

void FilasDeImpressao::Concluir() {
  std::exception_ptr primeiroErro;
  std::unique_lock<std::mutex> trava(mutex_);
  fechado_ = true;
  mudou_.notify_all();
  while (true) {
    // emAndamento_ drops only after a callback has run, so zero means that no result is still to
    // come.
    mudou_.wait(trava, [&] { return !terminados_.empty() || emAndamento_ == 0; });
    if (terminados_.empty()) break;
    Terminado terminado = std::move(terminados_.front());
    terminados_.pop_front();
    trava.unlock();
    try {
      terminado.aoTerminar(terminado.resultado);
    } catch (...) {
      if (!primeiroErro) primeiroErro = std::current_exception();
    }
    trava.lock();
    --emAndamento_;
  }
  trava.unlock();
  Encerrar();
  if (primeiroErro) std::rethrow_exception(primeiroErro);
}

void FilasDeImpressao::Cancelar() {
  std::lock_guard<std::mutex> trava(mutex_);
  cancelado_ = true;
}

void FilasDeImpressao::Encerrar() noexcept {
  {
    std::lock_guard<std::mutex> trava(mutex_);
    fechado_ = true;
  }
  mudou_.notify_all();
  // Joining first means the thread can no longer write fila.semConexao when it is copied for later
  // batches.
  for (auto& [chave, fila] : filas_) {
    if (fila.thread.joinable()) fila.thread.join();
    if (fila.semConexao) semConexao_.insert_or_assign(chave, *fila.semConexao);
  }
  filas_.clear();
}

}  // namespace kelmora::dispatch
