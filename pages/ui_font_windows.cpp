#include <QFont>
#include <QGuiApplication>

#include "pages/ui_font.h"

namespace stampa {

// Windows' own UI fonts: Microsoft YaHei UI for Chinese (its Latin letters are
// Segoe's), Segoe UI for English with YaHei for any Chinese name; then the
// system's message font, which Qt reads as the application's font.
QStringList UiFontFamilies(Language language) {
    const QString yahei = QStringLiteral("Microsoft YaHei UI");
    const QString segoe = QStringLiteral("Segoe UI");
    QStringList families =
        language == Language::Chinese ? QStringList{yahei, segoe} : QStringList{segoe, yahei};
    families.append(QGuiApplication::font().family());
    return families;
}

}  // namespace stampa
