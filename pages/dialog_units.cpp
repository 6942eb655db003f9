/*
 * Measures a font once into pixel sizes per dialog unit, then scales template rectangles by them;
 * Place sets a widget's geometry this way and names it by control id.
 */
#include "pages/dialog_units.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QWidget>
#include <cmath>

#include "pages/ui_font.h"

namespace stampa {

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetricsF metrics(font);
    // The average width of the 52 letters, as the dialog manager measures it.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The 52 letters' total advance divided by 52 is the average character width, and a quarter of
    // that is one unit: 312 px / 52 = 6, so 1.5 px per unit.
    unitX_ = metrics.horizontalAdvance(letters) / letters.size() / 4.0;
    unitY_ = metrics.height() / 8.0;
}

QRect DialogUnits::ToPixels(int x, int y, int width, int height) const {
    // Each field rounds on its own, so a right edge can land a pixel away from rounding x plus
    // width together.
    return QRect(static_cast<int>(std::lround(x * unitX_)),
                 static_cast<int>(std::lround(y * unitY_)),
                 static_cast<int>(std::lround(width * unitX_)),
                 static_cast<int>(std::lround(height * unitY_)));
}

QSize DialogUnits::ToPixels(int width, int height) const {
    return ToPixels(0, 0, width, height).size();
}

QFont DialogFont(int points) {
    QFont font = QGuiApplication::font();
    font.setFamilies(UiFontFamilies(CurrentLanguage()));
    font.setPointSize(points);
    return font;
}

void Place(QWidget* widget, const DialogUnits& units, int id, int x, int y, int width, int height) {
    widget->setGeometry(units.ToPixels(x, y, width, height));
    // Id 0 leaves the object name untouched.
    if (id != 0)
        widget->setObjectName(QString::number(id));
}

}  // namespace stampa
