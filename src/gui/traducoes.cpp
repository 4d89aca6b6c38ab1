/*
 * Loads Qt's Brazilian Portuguese texts from the first of two folders that has them, and warns on
 * standard error when neither does.
 */
#include "gui/traducoes.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace kelmora::gui {

bool CarregarTraducoes(QCoreApplication& aplicacao) {
  const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
  // The application owns the translator, which must exist for as long as it is installed; the
  // failure path deletes it at once.
  auto* traducao = new QTranslator(&aplicacao);
  const QStringList pastas = {
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
  };
  for (const QString& pasta : pastas) {
    if (traducao->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
      QCoreApplication::installTranslator(traducao);
      return true;
    }
  }
  delete traducao;
  std::fputs(
      "Aviso: a tradução do Qt para o português (qtbase_pt_BR.qm) não foi encontrada; os "
      "botões do Qt ficam em inglês.\n",
      stderr);
  return false;
}

}  // namespace kelmora::gui
