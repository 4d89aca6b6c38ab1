// Writes the picture of an X11 window, as the screen shows it, to a PNG file:
//   captura_de_janela JANELA ARQUIVO.png
// JANELA is the window's id in decimal (as xdotool prints it). Used by the window's run on a
// virtual X server to take the README's screenshots.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: captura_de_janela JANELA ARQUIVO.png\n");
    return 2;
  }
  QGuiApplication aplicacao(argc, argv);
  bool numero = false;
  const WId janela = QString::fromLocal8Bit(argv[1]).toULongLong(&numero);
  if (!numero) {
    std::fprintf(stderr, "captura_de_janela: %s não é o número de uma janela\n", argv[1]);
    return 2;
  }
  QScreen* tela = QGuiApplication::primaryScreen();
  const QPixmap figura = tela != nullptr ? tela->grabWindow(janela) : QPixmap();
  if (figura.isNull()) {
    std::fprintf(stderr, "captura_de_janela: a janela %s não pôde ser capturada\n", argv[1]);
    return 1;
  }
  if (!figura.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "captura_de_janela: não foi possível gravar %s\n", argv[2]);
    return 1;
  }
  return 0;
}
