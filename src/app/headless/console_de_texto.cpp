/*
 * Turns the console calls into tagged text blocks on one stream. Nearly everything goes through
 * EscreverBloco, which holds the mutex for the whole block, so lines from different threads do not
 * mix, and flushes at the end so that a reader sees the block at once.
 */
#include "app/headless/console_de_texto.h"

namespace kelmora::app {

void ConsoleDeTexto::Escrever(std::string_view linha) {
  std::lock_guard trava(mutex_);
  saida_ << linha << '\n';
  saida_.flush();
}

// The mutex is not recursive, so Escrever must not be called from in here.
void ConsoleDeTexto::EscreverBloco(std::string_view prefixo, std::string_view texto) {
  // Multi-line texts (alerts) keep their lines, indented under the first.
  std::lock_guard trava(mutex_);
  saida_ << prefixo;
  // Trailing breaks would print as blank indented lines. The first character is kept, so a text of
  // just "\r\n" shrinks to "\r", which the loop below drops.
  while (texto.size() > 1 && (texto.back() == '\n' || texto.back() == '\r')) {
    texto.remove_suffix(1);
  }
  std::size_t inicio = 0;
  // For "A\r\nB" the first pass writes "A" and moves `inicio` to 3, the second writes a break,
  // four spaces and "B", and `inicio` 5 ends the loop.
  while (inicio <= texto.size()) {
    std::size_t fim = texto.find('\n', inicio);
    if (fim == std::string_view::npos) fim = texto.size();
    std::string_view linha = texto.substr(inicio, fim - inicio);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    if (inicio > 0) saida_ << "\n    ";
    saida_ << linha;
    inicio = fim + 1;
  }
  saida_ << '\n';
  saida_.flush();
}

void ConsoleDeTexto::AtualizarStatus(std::string_view texto) {
  if (texto.empty()) return;
  EscreverBloco("[status] ", texto);
}

void ConsoleDeTexto::AdicionarLinhaLog(std::string_view linha) {
  EscreverBloco("", linha);
}

void ConsoleDeTexto::MostrarAlerta(const platform::Alerta& alerta) {
  EscreverBloco("[ALERTA] ", alerta.titulo + "\r\n" + alerta.texto);
}

void ConsoleDeTexto::MostrarMensagem(std::string_view titulo, std::string_view texto) {
  EscreverBloco("[" + std::string(titulo) + "] ", texto);
}

void ConsoleDeTexto::AtualizarEmpresa(std::string_view nome, std::string_view razaoSocial,
                                      std::string_view cnpj) {
  EscreverBloco("[empresa] ",
                std::string(nome) + " | " + std::string(razaoSocial) + " | " + std::string(cnpj));
}

void ConsoleDeTexto::MostrarConfiguracoes() {
  EscreverBloco("[configuração] ",
                "o controlador precisa ser configurado: use o subcomando configurar");
}

}  // namespace kelmora::app
