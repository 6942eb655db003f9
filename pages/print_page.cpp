/*
 * Builds the print page's controls at dialog-unit positions and keeps its choices (range, memory,
 * size, label) in members, which PushMembers copies back into the buttons after each list refresh.
 * Showing the page enables only the memories the logo family has, falls back to flash when the
 * chosen one is missing, asks the printer for its NV keys when that memory is addressed by key,
 * and lists it through ShowMemory. The print, delete and auto-logo buttons each call
 * ReconnectIfLost first and do nothing if it fails. The print workflow reports back through
 * Running, which switches the print button.
 */
#include "pages/print_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "common/messages.h"
#include "link/link_state.h"
#include "logos/nv_list.h"
#include "logos/stored_list.h"
#include "pages/auto_logo_dialog.h"
#include "pages/dialog_units.h"
#include "pages/logo_table.h"
#include "pages/page_controls.h"
#include "pages/template_look.h"
#include "transfer/nv_delete.h"
#include "transfer/print_job.h"
#include "workflows/connect.h"
#include "workflows/memory_lists.h"
#include "workflows/nv_delete.h"
#include "workflows/print.h"
#include "workflows/printer_answers.h"

namespace stampa {
namespace {

// A radio button placed with a fixed height of 10 dialog units and added under `value`, so the
// group's idClicked reports `value` rather than the control id.
void Radio(QWidget* parent, const DialogUnits& u, QButtonGroup* group, int value, int id,
           const char* text, int x, int y, int w) {
    auto* r = new QRadioButton(UiText(text), parent);
    Place(r, u, id, x, y, w, 10);
    group->addButton(r, value);
}

}  // namespace

CPrintPage::CPrintPage(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    setFont(DialogFont(10));
    const DialogUnits u(font());
    // 320 by 284 dialog units, turned into pixels through the page's font.
    setMinimumSize(u.ToPixels(320, 284));
    listTitle_ = Static(this, u, 0, UiText(msg::kPrintListTitle), 5, 5, 140, 8);
    list_ = new QTreeWidget(this);
    Place(list_, u, 1034, 5, 20, 140, 215);
    SetUpLogoTable(list_);
    std::vector<QGroupBox*> boxes;
    // The frames are collected so that all of them can be lowered beneath the other controls once
    // everything exists.
    auto box = [&](const char* title, int x, int y, int w, int h) {
        boxes.push_back(new QGroupBox(UiText(title), this));
        Place(boxes.back(), u, 0, x, y, w, h);
    };
    box(msg::kPrinterInfo, 164, 17, 151, 56);
    Static(this, u, 0, UiText(msg::kPrinterType), 200, 35, 27, 8);
    model_ = ReadOnlyField(this, u, 1027, 227, 32);
    Static(this, u, 0, UiText(msg::kPortNameShort), 184, 55, 43, 8);
    port_ = ReadOnlyField(this, u, 1028, 227, 52);
    box(msg::kRangeGroup, 164, 81, 151, 32);
    ranges_ = new QButtonGroup(this);
    Radio(this, u, ranges_, kPrintPart, 1029, msg::kRangePart, 189, 95, 31);
    Radio(this, u, ranges_, kPrintAll, 1032, msg::kRangeAll, 258, 95, 31);
    box(msg::kMemoryChoice, 164, 121, 151, 32);
    memories_ = new QButtonGroup(this);
    // The memory group's ids come from ButtonOf, and MemoryOfButton turns a clicked id back into a
    // memory.
    Radio(this, u, memories_, ButtonOf(kRamMemory), 1047, msg::kRam, 174, 135, 28);
    Radio(this, u, memories_, ButtonOf(kFlashMemory), 1048, msg::kFlash, 216, 135, 36);
    Radio(this, u, memories_, ButtonOf(kNvMemory), 1049, msg::kNv, 264, 135, 46);
    box(msg::kSizeGroup, 164, 161, 151, 74);
    sizes_ = new QButtonGroup(this);  // in tab order: 1053, 1055, 1054, 1056 give 0, 1, 2, 3
    Radio(this, u, sizes_, 0, 1053, msg::kScaleNormal, 189, 174, 46);
    Radio(this, u, sizes_, 1, 1055, msg::kScaleDoubleWidth, 189, 188, 38);
    Radio(this, u, sizes_, 2, 1054, msg::kScaleDoubleHeight, 189, 202, 38);
    Radio(this, u, sizes_, 3, 1056, msg::kScaleDoubleBoth, 189, 216, 53);
    align_ = AlignmentChoice(this, u, 1101, 250, 174, 58);
    print_ = new QPushButton(UiText(msg::kPrintButton), this);
    Place(print_, u, 1033, 122, 246, 60, 14);
    print_->setDefault(true);
    deleteNv_ = new QPushButton(UiText(msg::kDeleteNvButton), this);
    Place(deleteNv_, u, 1066, 5, 246, 60, 14);
    autoLogos_ = new QPushButton(UiText(msg::kAutoLogoButton), this);
    Place(autoLogos_, u, 1103, 5, 264, 100, 14);
    labelBox_ = new QCheckBox(UiText(msg::kPrintLabel), this);
    Place(labelBox_, u, 1064, 206, 248, 46, 10);
    // The size caption and value stay hidden, but ShowMemory still sets the value, and SizeText
    // can still read it.
    Static(this, u, 0, UiText(msg::kLogoSize), 5, 267, 37, 8)->hide();
    size_ = Static(this, u, 1035, {}, 46, 267, 106, 8);
    size_->hide();
    Static(this, u, 0, UiText(msg::kLogoCount), 162, 267, 31, 8);
    count_ = Static(this, u, 1036, {}, 206, 267, 103, 8);
    // Each frame goes to the bottom of the sibling stack, so it never covers a control placed
    // inside it.
    for (QGroupBox* b : boxes)
        b->lower();
    // Checks the buttons from the members' starting values: all logos, flash, normal size, no
    // label.
    PushMembers();

    connect(ranges_, &QButtonGroup::idClicked, this, [this](int range) { range_ = range; });
    // The NV keys are asked for first, so that ShowMemory lists what the printer has just
    // reported.
    connect(memories_, &QButtonGroup::idClicked, this, [this](int button) {
        AskForNvKeys(MemoryOfButton(button));
        ShowMemory(MemoryOfButton(button));
    });
    connect(sizes_, &QButtonGroup::idClicked, this, [this](int size) { scaling_ = size; });
    connect(labelBox_, &QCheckBox::toggled, this, [this](bool on) { label_ = on; });
    // Clicking a row means picking logos, so the range switches to part and its radio button is
    // checked.
    connect(list_, &QTreeWidget::itemClicked, this, [this] {
        range_ = kPrintPart;
        PushMembers();
    });
    connect(print_, &QPushButton::clicked, this, &CPrintPage::OnPrint);
    connect(deleteNv_, &QPushButton::clicked, this, &CPrintPage::OnDeleteNv);
    connect(autoLogos_, &QPushButton::clicked, this, &CPrintPage::OnAutoLogos);
    ApplyTemplateLook(this);
}

LogoAlign CPrintPage::Align() const {
    return ChosenAlign(align_);
}

QString CPrintPage::CountText() const {
    return count_->text();
}
QString CPrintPage::SizeText() const {
    return size_->text();
}

void CPrintPage::PushMembers() {
    // Each member must hold an id that its group has, because button() finds the radio button by
    // that id.
    ranges_->button(range_)->setChecked(true);
    memories_->button(ButtonOf(memory_))->setChecked(true);
    sizes_->button(scaling_)->setChecked(true);
    labelBox_->setChecked(label_);
}

void CPrintPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    OnShow();
}

void CPrintPage::OnShow() {
    // Only the memories the model's printer family has (every family has its stored logos).
    for (const stampa::Memory memory : {kRamMemory, kFlashMemory, kNvMemory}) {
        // A memory the family lacks is disabled, and if it was the chosen one, the choice falls
        // back to flash.
        const bool offered = FamilyHasMemory(session_.logos.Family, memory);
        memories_->button(ButtonOf(memory))->setEnabled(offered);
        if (!offered && memory_ == memory)
            memory_ = kFlashMemory;
    }
    memories_->button(ButtonOf(memory_))->setChecked(true);
    AskForNvKeys(memory_);
    ShowMemory(memory_);
    // Model and port are read from the session on each show, so they follow changes made
    // elsewhere.
    model_->setText(QString::fromStdString(session_.logos.PrinterModel));
    port_->setText(QString::fromStdString(session_.link.PortName));
    PushMembers();
}

// ShowMemory also sets memory_, so refreshing a list makes that memory the chosen one.
void CPrintPage::RefreshRamList() {
    ShowMemory(kRamMemory);
}

void CPrintPage::RefreshFlashList() {
    ShowMemory(kFlashMemory);
}

void CPrintPage::AskForNvKeys(stampa::Memory memory) {
    // Only a memory addressed by key asks the printer; the others are listed from what the program
    // knows.
    if (Describe(memory).addressedByKey) {
        RefreshPrinterNvKeys(session_);  // skipped on a link that cannot read
    }
}

// Lists the memory from PrintListing. Delete and auto logos are offered only for a key-addressed
// memory, and the radios are checked again afterwards.
void CPrintPage::ShowMemory(stampa::Memory memory) {
    memory_ = memory;
    const MemoryListing listing = PrintListing(session_, memory);
    FillLogoTable(list_, listing);
    listTitle_->setText(UiText(TextsOf(memory).printListTitle));
    size_->setText(QString::fromStdString(listing.sizeText));
    count_->setText(QString::fromStdString(listing.countText));
    deleteNv_->setEnabled(Describe(memory).addressedByKey);
    autoLogos_->setEnabled(Describe(memory).addressedByKey);
    PushMembers();
}

// Rows are scanned top to bottom, which keeps the indexes ascending.
std::vector<int> CPrintPage::SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        if (list_->topLevelItem(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

void CPrintPage::Running(bool running) {
    print_->setEnabled(!running);
}

PrintChoice CPrintPage::Choice() const {
    // A snapshot of every choice, including the alignment combo and the selected rows, handed to
    // the print workflow.
    return {range_, memory_, scaling_, label_, Align(), SelectedRows()};
}

void CPrintPage::OnPrint() {
    if (!ReconnectIfLost(session_))
        return;
    // The page itself is passed as the JobProgress, so the workflow can turn the print button off
    // and back on through Running.
    PrintLogos(session_, Choice(), *this);
}

void CPrintPage::OnDeleteNv() {
    if (!ReconnectIfLost(session_))
        return;
    // With "all" chosen, every NV graphic is deleted; otherwise NvKeysOfRows maps the selected
    // rows to their keys. NV is then listed again and becomes the chosen memory.
    DeleteNvLogos(session_, range_ == kPrintAll, NvKeysOfRows(session_, SelectedRows()));
    ShowMemory(kNvMemory);
}

void CPrintPage::OnAutoLogos() {
    if (!ReconnectIfLost(session_))
        return;
    // Modal: exec returns only when the dialog closes.
    CAutoLogoDialog dialog(session_, this);
    dialog.exec();
}

}  // namespace stampa
