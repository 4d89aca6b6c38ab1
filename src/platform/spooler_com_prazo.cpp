#include "platform/spooler_com_prazo.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace kelmora::platform {

namespace {

// The spoolers name queues without regard to case (CUPS and winspool alike), so "Cozinha" and
// "COZINHA" are one queue here too.
std::string Chave(std::string_view fila) {
  std::string chave(fila);
  std::transform(chave.begin(), chave.end(), chave.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return chave;
}

// One call out: its answer once it comes back, or word that its caller gave up. Guarded by
// Compartilhado::mutex.
template <typename R>
struct Chamada {
  std::condition_variable voltou;
  bool pronta = false;
  bool abandonada = false;
  std::optional<R> resposta;
  std::exception_ptr excecao;
};

// What the calls out share with the object: it outlives both, so a call that comes back after
// its deadline (or after the object is gone) finds it. All but `spooler` is guarded by `mutex`.
struct Compartilhado {
  std::unique_ptr<Spooler> spooler;
  std::size_t lembrados = kDocumentosAtrasadosLembrados;
  std::mutex mutex;
  // The query out for the queue list and for the default queue, if any: callers that come
  // while it is out share its answer.
  std::shared_ptr<Chamada<std::vector<std::string>>> listaFora;
  std::shared_ptr<Chamada<std::optional<std::string>>> padraoFora;
  std::set<std::string> filasOcupadas;  // queues (Chave) with a document out
  // Documents the spooler took after their caller gave up, oldest first: queue (Chave), name.
  std::deque<std::pair<std::string, std::string>> atrasados;

  void LembrarAtrasado(const std::string& fila, const std::string& documento) {
    if (std::find(atrasados.begin(), atrasados.end(), std::pair(fila, documento)) !=
        atrasados.end()) {
      return;
    }
    atrasados.emplace_back(fila, documento);
    while (atrasados.size() > lembrados)
      atrasados.pop_front();
  }

  bool EsquecerAtrasado(const std::string& fila, const std::string& documento) {
    const auto achado = std::find(atrasados.begin(), atrasados.end(), std::pair(fila, documento));
    if (achado == atrasados.end()) return false;
    atrasados.erase(achado);
    return true;
  }
};

// Told, under the mutex, that a call came back: frees its slot. `resposta` is empty when the
// call threw; `abandonada` says its caller had given up waiting.
template <typename R>
using AoVoltar =
    std::function<void(Compartilhado&, const std::optional<R>& resposta, bool abandonada)>;

std::string Segundos(std::chrono::milliseconds prazo) {
  return std::to_string((prazo.count() + 999) / 1000) + " s";
}

class SpoolerComPrazo final : public Spooler {
 public:
  SpoolerComPrazo(std::unique_ptr<Spooler> spooler, PrazosDoSpooler prazos, std::size_t lembrados)
      : compartilhado_(std::make_shared<Compartilhado>()), prazos_(prazos) {
    compartilhado_->spooler = std::move(spooler);
    compartilhado_->lembrados = lembrados;
  }

  std::vector<std::string> Impressoras() const override {
    return Consultar<std::vector<std::string>>(&Compartilhado::listaFora,
                                               [](Spooler& s) { return s.Impressoras(); })
        .value_or(std::vector<std::string>{});
  }

  std::optional<std::string> ImpressoraPadrao() const override {
    return Consultar<std::optional<std::string>>(&Compartilhado::padraoFora,
                                                 [](Spooler& s) { return s.ImpressoraPadrao(); })
        .value_or(std::nullopt);
  }

  std::optional<ErroSpooler> ImprimirRaw(const std::string& impressora,
                                         const std::string& documento,
                                         std::string_view bytes) override {
    const std::string fila = Chave(impressora);
    {
      const std::lock_guard<std::mutex> trava(compartilhado_->mutex);
      if (compartilhado_->EsquecerAtrasado(fila, documento)) return std::nullopt;
      if (!compartilhado_->filasOcupadas.insert(fila).second) {
        return ErroSpooler{
            ErroSpooler::Tipo::Falha,
            "o spooler ainda não respondeu ao documento anterior da fila " + impressora};
      }
    }
    using Resposta = std::optional<ErroSpooler>;
    auto resultado = Chamar<Resposta>(
        prazos_.documento,
        [impressora, documento, copia = std::string(bytes)](Spooler& s) {
          return s.ImprimirRaw(impressora, documento, copia);
        },
        [fila, documento](Compartilhado& c, const std::optional<Resposta>& resposta,
                          bool abandonada) {
          c.filasOcupadas.erase(fila);
          const bool saiu = resposta && !*resposta;
          if (abandonada && saiu) c.LembrarAtrasado(fila, documento);
        });
    if (!resultado) {
      return ErroSpooler{ErroSpooler::Tipo::Falha, "o spooler não respondeu em " +
                                                       Segundos(prazos_.documento) +
                                                       " (o documento pode sair mais tarde)"};
    }
    return *resultado;
  }

 private:
  // A query in its slot. Printers print side by side, and several may look up their queue at
  // once: a caller that finds the same query out waits for its answer (within its own
  // deadline) instead of asking again. Nothing when the deadline passed, or when the query out
  // is one whose caller already gave up (a stalled spooler is not asked again until it answers).
  template <typename R>
  std::optional<R> Consultar(std::shared_ptr<Chamada<R>> Compartilhado::*fora,
                             std::function<R(Spooler&)> chamada) const {
    std::shared_ptr<Chamada<R>> estado;
    {
      std::unique_lock<std::mutex> trava(compartilhado_->mutex);
      if (const std::shared_ptr<Chamada<R>> emCurso = (*compartilhado_).*fora) {
        if (emCurso->abandonada) return std::nullopt;
        return Aguardar(trava, emCurso, prazos_.consulta);
      }
      estado = std::make_shared<Chamada<R>>();
      (*compartilhado_).*fora = estado;
    }
    return Chamar<R>(
        prazos_.consulta, std::move(chamada),
        [fora, estado](Compartilhado& c, const std::optional<R>&, bool) {
          if (c.*fora == estado) (c.*fora).reset();
        },
        estado);
  }

  // Waits, under `trava`, up to `prazo` for the call `estado` to come back; its answer, or
  // nothing (and the call marked as given up) when the deadline passed.
  template <typename R>
  static std::optional<R> Aguardar(std::unique_lock<std::mutex>& trava,
                                   const std::shared_ptr<Chamada<R>>& estado,
                                   std::chrono::milliseconds prazo) {
    if (!estado->voltou.wait_for(trava, prazo, [&estado] { return estado->pronta; })) {
      estado->abandonada = true;
      return std::nullopt;
    }
    if (estado->excecao) std::rethrow_exception(estado->excecao);
    return estado->resposta;
  }

  // Runs `chamada` on a thread of its own and waits up to `prazo` for it; nothing when the
  // deadline passed. The caller has taken the call's slot; `aoVoltar` frees it.
  template <typename R>
  std::optional<R> Chamar(
      std::chrono::milliseconds prazo, std::function<R(Spooler&)> chamada, AoVoltar<R> aoVoltar,
      std::shared_ptr<Chamada<R>> estado = std::make_shared<Chamada<R>>()) const {
    try {
      std::thread([compartilhado = compartilhado_, estado, chamada = std::move(chamada), aoVoltar] {
        std::optional<R> resposta;
        std::exception_ptr excecao;
        try {
          resposta.emplace(chamada(*compartilhado->spooler));
        } catch (...) {
          excecao = std::current_exception();
        }
        // The slot is free again before the answer is handed over, so the caller's next call,
        // right after this answer, finds it free.
        const std::lock_guard<std::mutex> trava(compartilhado->mutex);
        aoVoltar(*compartilhado, resposta, estado->abandonada);
        estado->resposta = std::move(resposta);
        estado->excecao = excecao;
        estado->pronta = true;
        estado->voltou.notify_all();
      }).detach();
    } catch (...) {
      // No thread: the slot would stay taken for good.
      const std::lock_guard<std::mutex> trava(compartilhado_->mutex);
      aoVoltar(*compartilhado_, std::nullopt, false);
      throw;
    }
    std::unique_lock<std::mutex> trava(compartilhado_->mutex);
    return Aguardar(trava, estado, prazo);
  }

  std::shared_ptr<Compartilhado> compartilhado_;
  PrazosDoSpooler prazos_;
};

}  // namespace

std::unique_ptr<Spooler> CriarSpoolerComPrazo(std::unique_ptr<Spooler> spooler,
                                              PrazosDoSpooler prazos, std::size_t lembrados) {
  return std::make_unique<SpoolerComPrazo>(std::move(spooler), prazos, lembrados);
}

std::unique_ptr<Spooler> CriarSpoolerDoSistema() {
  return CriarSpoolerComPrazo(CriarSpoolerNativo());
}

}  // namespace kelmora::platform
