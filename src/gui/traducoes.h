#pragma once

#include <QCoreApplication>

// Qt's own texts in Brazilian Portuguese (the question boxes' "Sim"/"Não", the fields'
// right-click menus): Qt's translation of its base module, read from a "translations" folder
// beside the program (a Windows installation) or else from where this Qt keeps its
// translations (Debian's qt6-translations-l10n). Without either file Qt's texts stay in
// English and the program says so on standard error.
namespace kelmora::gui {

// Installs the translation into `aplicacao`; true when one was found.
bool CarregarTraducoes(QCoreApplication& aplicacao);

}  // namespace kelmora::gui
