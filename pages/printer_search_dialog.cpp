/*
 * Lets the user enter address ranges and a port, expands every range before scanning, then scans
 * on a worker thread while a 50 ms timer on the GUI thread reads the atomic progress and finished
 * flags. The worker writes found_ and then sets finished_. Poll joins the thread before ShowFound
 * reads found_ and matches each identity to a profile. Cancel and the destructor only set
 * cancelled_, which the scan receives as a pointer, and the destructor joins so the thread cannot
 * outlive the dialog.
 */
#include "pages/printer_search_dialog.h"

#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "link/network/local_networks.h"
#include "link/network/network_link.h"
#include "pages/dialog_units.h"
#include "pages/page_controls.h"
#include "pages/template_look.h"
#include "workflows/printer_answers.h"
#include "workflows/printer_profiles.h"

namespace stampa {

CPrinterSearchDialog::CPrinterSearchDialog(const std::vector<std::string>& ranges, int port,
                                           QWidget* parent)
    : QDialog(parent) {
    setFont(DialogFont(10));
    setWindowTitle(UiText(msg::kFindPrintersTitle));
    const DialogUnits u(font());
    setMinimumSize(u.ToPixels(300, 190));
    Static(this, u, 0, UiText(msg::kFindRangeLabel), 7, 9, 40, 8);
    // The machine's own networks, else those shop routers usually use; the
    // line under the results says which, and how to give others.
    const bool own = !ranges.empty();
    QStringList joined;
    // Ranges are joined with ", ", which OnSearch splits on commas and trims back apart.
    for (const std::string& r : own ? ranges : UsualShopNetworks())
        joined << QString::fromStdString(r);
    range_ = new QLineEdit(joined.join(QStringLiteral(", ")), this);
    Place(range_, u, 1120, 48, 7, 150, 12);
    const QString hint = UiText(own ? msg::kFindRangeHintOwn : msg::kFindRangeHintUsual);
    range_->setToolTip(hint);
    range_->setPlaceholderText(QStringLiteral("192.168.1.0/24, 10.0.0.1-10.0.0.50"));
    Static(this, u, 0, UiText(msg::kNetworkPort), 204, 9, 24, 8);
    port_ = new QLineEdit(QString::number(port), this);
    Place(port_, u, 1121, 230, 7, 30, 12);
    // Only values from 1 to 65535 are accepted as typed.
    port_->setValidator(new QIntValidator(1, 65535, port_));
    search_ = new QPushButton(UiText(msg::kFindStart), this);
    Place(search_, u, 1122, 264, 6, 30, 14);
    // Enter starts a search.
    search_->setDefault(true);
    progress_ = new QProgressBar(this);
    Place(progress_, u, 1123, 7, 25, 252, 10);
    cancel_ = new QPushButton(UiText(msg::kFindCancel), this);
    Place(cancel_, u, 1124, 264, 23, 30, 14);
    cancel_->setEnabled(false);
    table_ = new QTreeWidget(this);
    Place(table_, u, 1125, 7, 41, 287, 118);
    table_->setRootIsDecorated(false);
    table_->setHeaderLabels({UiText(msg::kFindColumnAddress), UiText(msg::kFindColumnMaker),
                             UiText(msg::kFindColumnModel), UiText(msg::kFindColumnProfile),
                             UiText(msg::kFindColumnState)});
    summary_ = Static(this, u, 1126, hint, 7, 161, 200, 16);
    summary_->setWordWrap(true);
    use_ = new QPushButton(UiText(msg::kFindUse), this);
    Place(use_, u, 1127, 210, 170, 40, 14);
    use_->setEnabled(false);
    auto* close = new QPushButton(UiText(msg::kAutoLogoClose), this);
    Place(close, u, 2, 254, 170, 40, 14);
    timer_ = new QTimer(this);
    timer_->setInterval(50);
    connect(timer_, &QTimer::timeout, this, &CPrinterSearchDialog::Poll);
    connect(search_, &QPushButton::clicked, this, &CPrinterSearchDialog::OnSearch);
    connect(cancel_, &QPushButton::clicked, this, &CPrinterSearchDialog::OnCancel);
    connect(use_, &QPushButton::clicked, this, &QDialog::accept);
    // A double-click accepts just as Use does, and the caller then reads Chosen and ChosenProfile.
    connect(table_, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ApplyTemplateLook(this);
}

CPrinterSearchDialog::~CPrinterSearchDialog() {
    // The worker's lambda captures `this`, so the thread must end before the members are
    // destroyed.
    cancelled_ = true;
    if (worker_.joinable())
        worker_.join();
}

// Every range of the field (comma-separated), checked before anything is sent.
void CPrinterSearchDialog::OnSearch() {
    // The thread stays joinable until Poll joins it, so a click during a search is ignored.
    if (worker_.joinable())
        return;
    std::vector<std::string> addresses;
    for (const QString& part : range_->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        std::string error;
        const auto some = ScanAddresses(part.trimmed().toStdString(), error);
        if (!some) {
            ShowInformation(error);
            return;
        }
        addresses.insert(addresses.end(), some->begin(), some->end());
    }
    table_->clear();
    found_.clear();
    use_->setEnabled(false);
    cancelled_ = false;
    finished_ = false;
    done_ = 0;
    total_ = static_cast<int>(addresses.size());
    addresses_ = total_;
    // With no addresses, the range becomes 0 to 1 instead of 0 to 0.
    progress_->setRange(0, std::max(1, addresses_));
    progress_->setValue(0);
    search_->setEnabled(false);
    cancel_->setEnabled(true);
    const int port = port_->text().toInt();
    // The addresses are moved into the thread. The progress callback keeps only the done count and
    // ignores its second argument.
    worker_ = std::thread([this, addresses = std::move(addresses), port] {
        found_ = ScanForPrinters(
            addresses, port, [this](int done, int) { done_ = done; }, &cancelled_);
        finished_ = true;
    });
    timer_->start();
}

void CPrinterSearchDialog::OnCancel() {
    cancelled_ = true;
}

void CPrinterSearchDialog::Poll() {
    // Each tick shows the progress; the rest waits until the worker has set finished_.
    progress_->setValue(done_);
    if (!finished_)
        return;
    timer_->stop();
    // finished_ is set as the worker's last step, so this join waits only for the thread to exit,
    // and found_ is complete afterwards.
    worker_.join();
    ShowFound();
}

void CPrinterSearchDialog::ShowFound() {
    const ProfileDatabase profiles = ProgramProfiles();
    profiles_.clear();
    for (const FoundPrinter& p : found_) {
        const PrinterProfile* profile = MatchProfile(profiles, p.identity);
        // profiles_ stays aligned with found_ row by row, with an empty id where no profile
        // matches.
        profiles_.push_back(profile != nullptr ? profile->id : std::string());
        auto* row = new QTreeWidgetItem(table_);
        row->setText(0, QString::fromStdString(NetworkPortName(p.host, p.port)));
        row->setText(1, QString::fromStdString(p.identity.maker));
        row->setText(2, QString::fromStdString(p.identity.model));
        row->setText(3, QString::fromStdString(profiles_.back()));
        // An unknown status is shown as "?".
        row->setText(4, p.statusKnown ? QString::fromStdString(StatusCauses(p.status)) : "?");
    }
    if (!found_.empty())
        table_->setCurrentItem(table_->topLevelItem(0));
    summary_->setText(QString::fromStdString(
        FormatText(msg::kFindFoundFormat, static_cast<int>(found_.size()), addresses_)));
    progress_->setValue(progress_->maximum());
    search_->setEnabled(true);
    cancel_->setEnabled(false);
    use_->setEnabled(!found_.empty());
}

QString CPrinterSearchDialog::SummaryText() const {
    return summary_->text();
}

const FoundPrinter* CPrinterSearchDialog::Chosen() const {
    const int row = table_->indexOfTopLevelItem(table_->currentItem());
    // OnSearch clears finished_, so during a search, and before the first one, there is no chosen
    // printer.
    return row >= 0 && row < static_cast<int>(found_.size()) && finished_
               ? &found_[static_cast<std::size_t>(row)]
               : nullptr;
}

std::string CPrinterSearchDialog::ChosenProfile() const {
    const int row = table_->indexOfTopLevelItem(table_->currentItem());
    // Only the row is checked here. After table_->clear() there is no current item, so row is -1
    // and the result is empty.
    return row >= 0 && row < static_cast<int>(profiles_.size())
               ? profiles_[static_cast<std::size_t>(row)]
               : std::string();
}

}  // namespace stampa
