/*
 * Builds the automatic-logo dialog on a Session and keeps it in step with the printer. The
 * constructor lays out the controls, asks the printer through LearnAutoLogos and shows the answer.
 * ShowView stores the view in view_ and refills both key lists from the NV graphics the printer
 * holds, selecting the held settings. OnSet turns the controls into an AutoLogoChange and sends it
 * through ChangeAutoLogos. It then shows either the result's state or a fresh reading. Each key
 * item's data is the bare key, empty for the none item.
 */
#include "pages/auto_logo_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "common/messages.h"
#include "common/text_format.h"
#include "pages/dialog_units.h"
#include "pages/page_controls.h"
#include "pages/template_look.h"
#include "transfer/nv_rows.h"
#include "transfer/session.h"
#include "workflows/auto_logos.h"

namespace stampa {
namespace {

// ShowView selects an item by casting the alignment to int, so the left, centre, right order must
// match those values.
QComboBox* AlignCombo(QWidget* parent, const DialogUnits& u, int id, int x, int y) {
    auto* combo = new QComboBox(parent);
    Place(combo, u, id, x, y, 50, 12);
    combo->addItems({UiText(msg::kAlignLeft), UiText(msg::kAlignCenter), UiText(msg::kAlignRight)});
    return combo;
}

}  // namespace

CAutoLogoDialog::CAutoLogoDialog(Session& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setFont(DialogFont(10));
    setWindowTitle(UiText(msg::kAutoLogoGroup));
    const DialogUnits u(font());
    setMinimumSize(u.ToPixels(230, 112));
    Static(this, u, 0, UiText(msg::kAutoLogoTopLabel), 7, 10, 30, 8);
    topKey_ = new QComboBox(this);
    Place(topKey_, u, 1110, 40, 8, 120, 12);
    topAlign_ = AlignCombo(this, u, 1111, 166, 8);
    powerOn_ = new QCheckBox(UiText(msg::kAutoLogoPowerOn), this);
    Place(powerOn_, u, 1112, 40, 24, 170, 10);
    Static(this, u, 0, UiText(msg::kAutoLogoBottomLabel), 7, 42, 30, 8);
    bottomKey_ = new QComboBox(this);
    Place(bottomKey_, u, 1113, 40, 40, 120, 12);
    bottomAlign_ = AlignCombo(this, u, 1114, 166, 40);
    current_ = Static(this, u, 1115, {}, 7, 60, 216, 18);
    current_->setWordWrap(true);
    set_ = new QPushButton(UiText(msg::kAutoLogoSetButton), this);
    Place(set_, u, 1116, 60, 88, 50, 14);
    set_->setDefault(true);
    auto* close = new QPushButton(UiText(msg::kAutoLogoClose), this);
    Place(close, u, 2, 120, 88, 50, 14);
    connect(set_, &QPushButton::clicked, this, &CAutoLogoDialog::OnSet);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    const AutoLogoView view = LearnAutoLogos(session_, true);
    AutoLogoAskingFailed(session_, view);  // said; the settings then read as unknown
    ShowView(view);
    ApplyTemplateLook(this);
}

QString CAutoLogoDialog::CurrentText() const {
    return current_->text();
}

// "无", then every NV graphic the printer holds (as the print page lists
// them), and the one set where the list lacks it; the setting chosen.
void CAutoLogoDialog::FillKeys(QComboBox* combo, const std::optional<AutoLogoSetting>& held) {
    combo->clear();
    combo->addItem(UiText(msg::kAutoLogoNone), QString());
    for (const NvRow& row : NvRows(session_)) {
        // A graphic whose name is unknown is listed by its key alone. The item data is always the
        // bare key, and that is what Chosen reads.
        const bool named = row.entry.name != kUnknownNvName;
        combo->addItem(QString::fromStdString(row.key + (named ? "  " + row.entry.name : "")),
                       QString::fromStdString(row.key));
    }
    if (held && held->set) {
        const QString key = QString::fromStdString(held->key);
        // A held key that the printer's list lacks is added, so the setting still shows and can be
        // sent back unchanged.
        if (combo->findData(key) < 0)
            combo->addItem(key, key);
        combo->setCurrentIndex(combo->findData(key));
    }
}

void CAutoLogoDialog::ShowView(const AutoLogoView& view) {
    view_ = view;
    FillKeys(topKey_, view.known.top);
    FillKeys(bottomKey_, view.known.bottom);
    // An unset or unknown logo leaves its alignment combo as it was.
    if (view.known.top && view.known.top->set)
        topAlign_->setCurrentIndex(static_cast<int>(view.known.top->align));
    if (view.known.bottom && view.known.bottom->set)
        bottomAlign_->setCurrentIndex(static_cast<int>(view.known.bottom->align));
    // An unknown power-on setting shows as off.
    powerOn_->setChecked(view.known.atPowerOn.value_or(false));
    current_->setText(QString::fromStdString(
        FormatText(msg::kAutoLogoNowFormat, AutoLogoText(view.known.top, view.topConfirmed).c_str(),
                   AutoLogoText(view.known.bottom, view.bottomConfirmed).c_str())));
}

std::optional<AutoLogoSetting> CAutoLogoDialog::Chosen(const QComboBox* key, const QComboBox* align,
                                                       int lines) const {
    const std::string chosen = key->currentData().toString().toStdString();
    // The none item carries empty data. It yields a default setting rather than no value, so
    // change.top and change.bottom always hold a value.
    if (chosen.empty())
        return AutoLogoSetting{};
    return AutoLogoSetting{true, chosen, ChosenAlign(align), lines};
}

void CAutoLogoDialog::OnSet() {
    AutoLogoChange change;
    // The top logo's n stays what the printer holds; the page does not change it.
    const int lines = view_.known.top && view_.known.top->set ? view_.known.top->lines : 0;
    change.top = Chosen(topKey_, topAlign_, lines);
    change.bottom = Chosen(bottomKey_, bottomAlign_, 0);
    // Power-on is sent when it is turned on, or off where it is known on.
    if (powerOn_->isChecked() != view_.known.atPowerOn.value_or(false))
        change.atPowerOn = powerOn_->isChecked();
    const AutoLogoResult result = ChangeAutoLogos(session_, change);
    // After a failed change the printer is asked again, so the dialog shows what the printer holds
    // rather than what was attempted.
    ShowView(result.ok ? result.after : LearnAutoLogos(session_, true));
}

}  // namespace stampa
