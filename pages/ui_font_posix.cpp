#include <QFont>
#include <QGuiApplication>

#include "pages/ui_font.h"

namespace stampa {

// The desktop's font (Qt reads it from the platform theme), then a Chinese
// font for what it cannot show: the one the package depends on.
QStringList UiFontFamilies(Language) {
    return {QGuiApplication::font().family(), QStringLiteral("WenQuanYi Micro Hei")};
}

}  // namespace stampa
