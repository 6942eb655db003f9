#include "app/elided_label.h"

#include <QFontMetrics>
#include <QSizePolicy>

namespace stampa {

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {
    // Ignored: the layout gives the label what is left and asks nothing of it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(0);
}

void CElidedLabel::SetFullText(const QString& text) {
    full_ = text;
    Elide();
}

void CElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void CElidedLabel::Elide() {
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, width());
    setText(shown);
    setToolTip(shown == full_ ? QString() : full_);
}

}  // namespace stampa
