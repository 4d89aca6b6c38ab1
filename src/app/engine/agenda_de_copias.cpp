#include "app/engine/agenda_de_copias.h"

#include <algorithm>

#include "platform/console.h"

namespace kelmora::app {

int AgendaDeCopias::Hoje() const {
  const platform::LocalDateTime agora = estado_.Dependencias().relogio.Agora();
  return agora.ano * 10000 + agora.mes * 100 + agora.dia;
}

bool AgendaDeCopias::Devida() {
  if (estado_.copiaPedida) return true;
  return diaDaUltimaCopia_ != 0 && estado_.consulta.Ligado() && Hoje() != diaDaUltimaCopia_;
}

bool AgendaDeCopias::TemTrabalho() {
  return copia_ != nullptr || Devida();
}

std::chrono::milliseconds AgendaDeCopias::Espera() const {
  if (!copia_) return std::chrono::milliseconds(0);
  // The check runs on its own thread; a store locked by another program frees in its time.
  if (copia_->Estado() == store::CopiaDeSeguranca::Situacao::Verificando) {
    return std::chrono::milliseconds(20);
  }
  return std::chrono::milliseconds(copia_->AguardandoTrava() ? 200 : 0);
}

void AgendaDeCopias::Trabalhar() {
  if (!copia_) {
    if (!Devida()) return;
    estado_.copiaPedida = false;
    diaDaUltimaCopia_ = Hoje();
    if (!estado_.banco.Conectado()) return;
    const auto& dep = estado_.Dependencias();
    const long manter = std::clamp(estado_.DadosDeImplantacao().copiasDeSeguranca, 1L, 1000L);
    copia_ =
        std::make_unique<store::CopiaDeSeguranca>(estado_.banco, store::PastaDeCopias(dep.raiz),
                                                  dep.relogio.Agora(), static_cast<int>(manter));
  }
  using Situacao = store::CopiaDeSeguranca::Situacao;
  const Situacao situacao = copia_->Avancar();
  if (situacao == Situacao::Gravada) {
    estado_.RegistrarLog(kPassoCopiaDeSeguranca,
                         "Cópia de segurança gravada : " + copia_->Arquivo().string());
    copia_.reset();
  } else if (situacao == Situacao::Falhou) {
    const auto& dep = estado_.Dependencias();
    estado_.RegistrarLog(kPassoCopiaDeSeguranca, "Except : " + copia_->Falha());
    estado_.Console().AdicionarLinhaLog(
        platform::LinhaDoLogDeTela(dep.relogio.Agora(), dep.formatos,
                                   std::string(kPassoCopiaDeSeguranca) + " : " + copia_->Falha()));
    // The copy holds the store's pages as they were: a copy that fails its check points at the
    // store.
    if (copia_->OrigemSuspeita()) estado_.verificarIntegridade = true;
    copia_.reset();
  }
}

}  // namespace kelmora::app
