#include "platform/spooler_com_prazo.h"

#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace kelmora::platform {

namespace {

// What the calls out share with the object: it outlives both, so a call that comes back after
// its deadline (or after the object is gone) finds it.
struct Compartilhado {
  std::unique_ptr<Spooler> spooler;
  std::mutex mutex;
  bool ocupado = false;
};

std::string Segundos(std::chrono::milliseconds prazo) {
  return std::to_string((prazo.count() + 999) / 1000) + " s";
}

class SpoolerComPrazo final : public Spooler {
 public:
  SpoolerComPrazo(std::unique_ptr<Spooler> spooler, PrazosDoSpooler prazos)
      : compartilhado_(std::make_shared<Compartilhado>()), prazos_(prazos) {
    compartilhado_->spooler = std::move(spooler);
  }

  std::vector<std::string> Impressoras() const override {
    return Chamar<std::vector<std::string>>(prazos_.consulta,
                                            [](Spooler& s) { return s.Impressoras(); })
        .value_or(std::vector<std::string>{});
  }

  std::optional<std::string> ImpressoraPadrao() const override {
    return Chamar<std::optional<std::string>>(prazos_.consulta,
                                              [](Spooler& s) { return s.ImpressoraPadrao(); })
        .value_or(std::nullopt);
  }

  std::optional<ErroSpooler> ImprimirRaw(const std::string& impressora,
                                         const std::string& documento,
                                         std::string_view bytes) override {
    bool livre = true;
    auto resultado = Chamar<std::optional<ErroSpooler>>(
        prazos_.documento,
        [impressora, documento, copia = std::string(bytes)](Spooler& s) {
          return s.ImprimirRaw(impressora, documento, copia);
        },
        &livre);
    if (!livre) {
      return ErroSpooler{ErroSpooler::Tipo::Falha,
                         "o spooler ainda não respondeu ao documento anterior"};
    }
    if (!resultado) {
      return ErroSpooler{ErroSpooler::Tipo::Falha, "o spooler não respondeu em " +
                                                       Segundos(prazos_.documento) +
                                                       " (o documento pode sair mais tarde)"};
    }
    return *resultado;
  }

 private:
  // Runs `chamada` on a thread of its own and waits up to `prazo` for it. Nothing when the
  // deadline passed, or when another call is still out (then `livre`, if given, is false and
  // `chamada` does not run).
  template <typename R>
  std::optional<R> Chamar(std::chrono::milliseconds prazo, std::function<R(Spooler&)> chamada,
                          bool* livre = nullptr) const {
    {
      const std::lock_guard<std::mutex> trava(compartilhado_->mutex);
      if (compartilhado_->ocupado) {
        if (livre != nullptr) *livre = false;
        return std::nullopt;
      }
      compartilhado_->ocupado = true;
    }
    auto promessa = std::make_shared<std::promise<R>>();
    std::future<R> futuro = promessa->get_future();
    std::thread([compartilhado = compartilhado_, promessa, chamada = std::move(chamada)] {
      // The spooler is free again before the answer is handed over, so the caller's next call,
      // right after this answer, finds it free.
      const auto liberar = [&compartilhado] {
        const std::lock_guard<std::mutex> trava(compartilhado->mutex);
        compartilhado->ocupado = false;
      };
      try {
        R resposta = chamada(*compartilhado->spooler);
        liberar();
        promessa->set_value(std::move(resposta));
      } catch (...) {
        liberar();
        promessa->set_exception(std::current_exception());
      }
    }).detach();
    if (futuro.wait_for(prazo) != std::future_status::ready) return std::nullopt;
    return futuro.get();
  }

  std::shared_ptr<Compartilhado> compartilhado_;
  PrazosDoSpooler prazos_;
};

}  // namespace

std::unique_ptr<Spooler> CriarSpoolerComPrazo(std::unique_ptr<Spooler> spooler,
                                              PrazosDoSpooler prazos) {
  return std::make_unique<SpoolerComPrazo>(std::move(spooler), prazos);
}

std::unique_ptr<Spooler> CriarSpoolerDoSistema() {
  return CriarSpoolerComPrazo(CriarSpoolerNativo());
}

}  // namespace kelmora::platform
