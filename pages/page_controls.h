// Small helpers for placing the pages' static texts, read-only fields and
// the alignment choice.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "common/messages.h"
#include "pages/dialog_units.h"
#include "protocol/commands.h"

namespace stampa {

inline QLabel* Static(QWidget* parent, const DialogUnits& u, int id, const QString& text, int x,
                      int y, int w, int h) {
    auto* label = new QLabel(text, parent);
    Place(label, u, id, x, y, w, h);
    return label;
}

// A disabled edit showing a value (the printer type, the port name).
inline QLineEdit* ReadOnlyField(QWidget* parent, const DialogUnits& u, int id, int x, int y) {
    auto* edit = new QLineEdit(parent);
    Place(edit, u, id, x, y, 63, 14);
    edit->setEnabled(false);
    return edit;
}

// "对齐：" and a choice of left, centre and right (in LogoAlign's order) below
// it, for the logos printed; left first.
inline QComboBox* AlignmentChoice(QWidget* parent, const DialogUnits& u, int id, int x, int y,
                                  int w) {
    Static(parent, u, 0, UiText(msg::kAlignLabel), x, y, w, 8);
    auto* combo = new QComboBox(parent);
    Place(combo, u, id, x, y + 10, w, 12);
    combo->addItems({UiText(msg::kAlignLeft), UiText(msg::kAlignCenter), UiText(msg::kAlignRight)});
    return combo;
}

inline LogoAlign ChosenAlign(const QComboBox* combo) {
    return static_cast<LogoAlign>(combo->currentIndex() < 0 ? 0 : combo->currentIndex());
}

}  // namespace stampa
