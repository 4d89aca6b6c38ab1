/*
 * Loads the stored tickets of one kind, and the items of the selected one, into the shared record
 * sets; tipo_ supplies the queries, the sets and the key fields. Buscar and Selecionar first place
 * the history on a row, then CarregarItens binds that row's keys to fetch its items, so the row
 * must be current before the items are loaded.
 */
#include "dispatch/historico_de_impressao.h"

namespace kelmora::dispatch {

void HistoricoDeImpressao::Buscar() {
  ctx_.Log(tipo_.passoHistorico, "Inicio");
  store::RecordSet linhas = ctx_.banco.Preparar(tipo_.consultaHistorico).Abrir();
  store::RecordSet& lista = ctx_.sets.*tipo_.historico;
  lista.Esvaziar();
  lista.CopiarDados(linhas);
  lista.Primeiro();
  CarregarItens();
  ctx_.Log(tipo_.passoHistorico, "Fim");
}

void HistoricoDeImpressao::CarregarItens() {
  store::RecordSet& itens = ctx_.sets.*tipo_.itensHistorico;
  const store::RecordSet& lista = ctx_.sets.*tipo_.historico;
  itens.DesligarFiltro();
  itens.Esvaziar();
  if (lista.Vazio() || lista.Fim()) return;
  store::ComandoSql consulta = ctx_.banco.Preparar(tipo_.consultaItensHistorico);
  for (const char* chave : tipo_.chavesHistorico)
    consulta.Vincular(chave, lista.ValorDe(chave));
  itens.CopiarDados(consulta.Abrir());
  itens.Primeiro();
}

bool HistoricoDeImpressao::Selecionar(std::size_t linha) {
  store::RecordSet& lista = ctx_.sets.*tipo_.historico;
  if (linha >= lista.Quantidade()) return false;
  lista.MoverPara(linha);
  CarregarItens();
  return true;
}

bool HistoricoDeImpressao::AlternarMarca(std::size_t linha) {
  store::RecordSet& itens = ctx_.sets.*tipo_.itensHistorico;
  if (linha >= itens.Quantidade()) return false;
  itens.MoverPara(linha);
  // MoverPara comes before this read because both the read and the edit act on the current row.
  const bool marcado = itens.Logico("MARCAR");
  itens.Editar();
  itens.DefinirLogico("MARCAR", !marcado);
  itens.Gravar();
  return true;
}

}  // namespace kelmora::dispatch
