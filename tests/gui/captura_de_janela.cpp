// Writes the picture of an X11 window, as the screen shows it, to a PNG file:
//   captura_de_janela JANELA ARQUIVO.png [X Y LARGURA ALTURA]
// JANELA is the window's id in decimal (as xdotool prints it; 0 for the whole screen); the
// optional rectangle takes only that part of it. Used by the window's run on a
// virtual X server to take the README's screenshots.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 7) {
    std::fprintf(stderr, "uso: captura_de_janela JANELA ARQUIVO.png [X Y LARGURA ALTURA]\n");
    return 2;
  }
  QGuiApplication aplicacao(argc, argv);
  bool numero = false;
  const WId janela = QString::fromLocal8Bit(argv[1]).toULongLong(&numero);
  if (!numero) {
    std::fprintf(stderr, "captura_de_janela: %s não é o número de uma janela\n", argv[1]);
    return 2;
  }
  int parte[4] = {0, 0, -1, -1};
  for (int i = 0; argc == 7 && i < 4; ++i) {
    parte[i] = QString::fromLocal8Bit(argv[3 + i]).toInt(&numero);
    if (!numero) {
      std::fprintf(stderr, "captura_de_janela: %s não é um número\n", argv[3 + i]);
      return 2;
    }
  }
  QScreen* tela = QGuiApplication::primaryScreen();
  const QPixmap figura = tela != nullptr
                             ? tela->grabWindow(janela, parte[0], parte[1], parte[2], parte[3])
                             : QPixmap();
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
