#include "app/engine/agenda_de_copias.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console.h"

namespace kelmora::app {

namespace {

// Complaints of the integrity check quoted in the activity log; the rest are counted.
constexpr std::size_t kQueixasNoLog = 5;

// The machine's clock on one line of milliseconds, for the pause after a failure.
std::int64_t Milissegundos(const platform::LocalDateTime& t) {
  using namespace std::chrono;
  const sys_days dia{year(t.ano) / month(static_cast<unsigned>(t.mes)) /
                     day(static_cast<unsigned>(t.dia))};
  return duration_cast<milliseconds>(dia.time_since_epoch() + hours(t.hora) + minutes(t.minuto) +
                                     seconds(t.segundo))
             .count() +
         t.milissegundo;
}

std::string Juntar(const std::vector<std::string>& partes, std::size_t limite,
                   const std::string& separador) {
  std::string texto;
  for (std::size_t i = 0; i < partes.size() && i < limite; ++i)
    texto += (i == 0 ? "" : separador) + partes[i];
  if (partes.size() > limite) {
    texto += " (e mais " + std::to_string(partes.size() - limite) + ")";
  }
  return texto;
}

}  // namespace

int AgendaDeCopias::Hoje() const {
  const platform::LocalDateTime agora = estado_.Dependencias().relogio.Agora();
  return agora.ano * 10000 + agora.mes * 100 + agora.dia;
}

bool AgendaDeCopias::TentativaDevida() const {
  if (!proximaTentativa_) return false;
  const std::int64_t agora = Milissegundos(estado_.Dependencias().relogio.Agora());
  return agora >= *proximaTentativa_ || agora < falhouEm_;
}

bool AgendaDeCopias::Devida() const {
  if (estado_.copiaPedida || TentativaDevida()) return true;
  return diaDaUltimaCopia_ != 0 && estado_.consulta.Ligado() && Hoje() != diaDaUltimaCopia_;
}

bool AgendaDeCopias::TemTrabalho() const {
  return copia_ != nullptr || proximaTentativa_.has_value() || Devida();
}

std::chrono::milliseconds AgendaDeCopias::Espera() const {
  if (!copia_) {
    if (!proximaTentativa_ || Devida()) return std::chrono::milliseconds(0);
    const std::int64_t resta =
        *proximaTentativa_ - Milissegundos(estado_.Dependencias().relogio.Agora());
    return std::chrono::milliseconds(std::clamp<std::int64_t>(
        resta, 0, std::chrono::milliseconds(kPausaMaximaAposFalha).count()));
  }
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
    proximaTentativa_.reset();
    diaDaUltimaCopia_ = Hoje();
    if (!estado_.banco.Conectado()) {
      AgendarNovaTentativa();
      return;
    }
    const auto& dep = estado_.Dependencias();
    const long manter = std::clamp(estado_.DadosDeImplantacao().copiasDeSeguranca, 1L, 1000L);
    copia_ =
        std::make_unique<store::CopiaDeSeguranca>(estado_.banco, store::PastaDeCopias(dep.raiz),
                                                  dep.relogio.Agora(), static_cast<int>(manter));
  }
  using Situacao = store::CopiaDeSeguranca::Situacao;
  const Situacao situacao = copia_->Avancar();
  if (situacao == Situacao::Gravada) {
    const bool indicesEmOrdem =
        copia_->IndicesAReconstruirNoBanco().empty() || ReconstruirIndicesDoBanco();
    estado_.RegistrarLog(kPassoCopiaDeSeguranca,
                         "Cópia de segurança gravada : " + copia_->Arquivo().string());
    if (indicesEmOrdem) {
      falhasSeguidas_ = 0;
    } else {
      AgendarNovaTentativa();
    }
    copia_.reset();
  } else if (situacao == Situacao::Falhou) {
    Falhou();
  }
}

void AgendaDeCopias::Falhou() {
  const auto& dep = estado_.Dependencias();
  estado_.RegistrarLog(kPassoCopiaDeSeguranca, "Except : " + copia_->Falha());
  estado_.Console().AdicionarLinhaLog(
      platform::LinhaDoLogDeTela(dep.relogio.Agora(), dep.formatos,
                                 std::string(kPassoCopiaDeSeguranca) + " : " + copia_->Falha()));
  // The copy holds the store's pages as they were: a copy that fails its check points at the
  // store.
  if (copia_->OrigemSuspeita()) estado_.verificarIntegridade = true;
  copia_.reset();
  AgendarNovaTentativa();
}

void AgendaDeCopias::AgendarNovaTentativa() {
  const auto pausa = std::min<std::chrono::milliseconds>(
      kPausaAposFalha * (std::int64_t{1} << std::min(falhasSeguidas_, 16)), kPausaMaximaAposFalha);
  ++falhasSeguidas_;
  falhouEm_ = Milissegundos(estado_.Dependencias().relogio.Agora());
  proximaTentativa_ = falhouEm_ + pausa.count();
}

bool AgendaDeCopias::ReconstruirIndicesDoBanco() {
  // The copy passed its check only once these indexes were rebuilt in it: the store's own miss
  // the same rows, and the queries of the print cycles that use them miss those items. The
  // rebuild runs here, between ticks, on the main connection: under a second for the largest
  // index of a store of a million items, once.
  const std::vector<std::string>& indices = copia_->IndicesAReconstruirNoBanco();
  const std::string nomes = Juntar(indices, indices.size(), ", ");
  const std::string queixas = Juntar(copia_->QueixasDosIndices(), kQueixasNoLog, "; ");
  try {
    store::ConexaoSqlite* conexao = estado_.banco.ConexaoAberta();
    if (conexao == nullptr) throw store::ErroBanco("o banco local não está aberto");
    conexao->ReconstruirIndices(indices);
    estado_.RegistrarLog(
        kPassoCopiaDeSeguranca,
        "Índices danificados reconstruídos (REINDEX) na cópia e no banco local : " + nomes +
            " ; integrity_check : " + queixas);
    return true;
  } catch (const std::exception& e) {
    const std::string falha = "índices danificados (integrity_check : " + queixas +
                              ") reconstruídos na cópia " + copia_->Arquivo().string() +
                              ", mas não no banco local : " + e.what();
    const auto& dep = estado_.Dependencias();
    estado_.RegistrarLog(kPassoCopiaDeSeguranca, "Except : " + falha);
    estado_.Console().AdicionarLinhaLog(platform::LinhaDoLogDeTela(
        dep.relogio.Agora(), dep.formatos, std::string(kPassoCopiaDeSeguranca) + " : " + falha));
    return false;
  }
}

}  // namespace kelmora::app
