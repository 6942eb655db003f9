/*
 * Builds the printer-connection page and turns its controls into a Session connection.
 * BuildControls lays out the model, family, link and per-link fields once. Initialize fills
 * configuration_ through BeginConfiguration, and the model list, network fields and warnings read
 * it; Initialize then restores the last OK's choice. The link radio buttons call OnLinkButton,
 * which sets chosenLink_, enables only that link's fields and refills the driver or USB list. OK
 * remembers the choice, builds LinkSettings from the controls, calls Connect and, once the link
 * opens, identifies the printer; the detect and find buttons fill fields and the status line.
 */
#include "pages/config_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <atomic>
#include <thread>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "link/link_state.h"
#include "link/network/local_networks.h"
#include "link/network/network_link.h"
#include "link/spooler/spooler_link.h"
#include "link/usb/usb_link.h"
#include "pages/dialog_units.h"
#include "pages/page_controls.h"
#include "pages/printer_search_dialog.h"
#include "pages/remembered_choice.h"
#include "pages/template_look.h"
#include "transfer/serial_probe.h"
#include "workflows/config_file.h"
#include "workflows/connect.h"
#include "workflows/find_printers.h"
#include "workflows/model_family.h"
#include "workflows/printer_answers.h"
#include "workflows/printer_profiles.h"

namespace stampa {
namespace {

QComboBox* Combo(QWidget* parent, const DialogUnits& u, int id, int x, int y, int w,
                 QStringList items, const QString& current) {
    auto* combo = new QComboBox(parent);
    Place(combo, u, id, x, y, w, 12);
    combo->addItems(items);
    // Selects `current` only where it matches an item; with no items nothing is selected.
    combo->setCurrentText(current);
    return combo;
}

void Label(QWidget* parent, const DialogUnits& u, const QString& text, int x, int y, int w) {
    auto* label = new QLabel(text, parent);
    // The label sits two units lower than its row, so its text lines up with the 12-unit-high
    // field beside it.
    Place(label, u, 0, x, y + 2, w, 10);
}

std::string Text(const QComboBox* combo) {
    return combo->currentText().toStdString();
}

}  // namespace

CConfigPage::CConfigPage(Session& session, QWidget* parent) : QWidget(parent), session_(session) {
    BuildControls();
}

void CConfigPage::BuildControls() {
    setFont(DialogFont());
    // The font is set first because DialogUnits measures it, and every position below is in those
    // units.
    const DialogUnits u(font());
    setMinimumSize(u.ToPixels(320, 280));
    Label(this, u, UiText(msg::kPrinterModel), 10, 10, 56);
    models_ = Combo(this, u, 1003, 68, 10, 100, {}, {});
    // The model's printer family beside it: what it is set to is kept for the model at once.
    QStringList families;
    for (const PrinterFamily family : AllFamilies())
        families << QString::fromLatin1(FamilyName(family));
    // Items are listed by FamilyName, and ShowPaperWidth selects the model's family by the same
    // text.
    family_ = Combo(this, u, 1097, 172, 10, 58, families, {});
    family_->setToolTip(UiText(msg::kFamilyTooltip));
    paperWidth_ = Static(this, u, 0, {}, 234, 12, 80, 10);

    links_ = new QButtonGroup(this);
    // Each button joins the group under ButtonOf(kind). The idClicked handler maps that id back
    // through LinkKindOfButton, and RememberChoice stores it. The other number is the control id
    // given to Place.
    const struct {
        QRadioButton** button;
        int id;
        LinkKind kind;
        int x, w;
        const char* text;
    } radios[] = {{&serialButton_, 1004, kSerialLink, 10, 40, msg::kSerialLinkButton},
                  {&parallelButton_, 1005, kParallelLink, 60, 40, msg::kParallelLinkButton},
                  {&driverButton_, 1012, kDriverLink, 110, 40, msg::kDriverLinkButton},
                  {&usbButton_, 1014, kUsbLink, 160, 52, msg::kUsbLinkButton},
                  {&networkButton_, 1090, kNetworkLink, 220, 60, msg::kNetworkLinkButton}};
    for (const auto& r : radios) {
        *r.button = new QRadioButton(UiText(r.text), this);
        Place(*r.button, u, r.id, r.x, 30, r.w, 10);
        links_->addButton(*r.button, ButtonOf(r.kind));
    }

    auto* serialGroup = new QGroupBox(UiText(msg::kSerialGroup), this);
    Place(serialGroup, u, 0, 10, 46, 300, 72);
    Label(this, u, UiText(msg::kSerialPortName), 18, 60, 52);
    serialPort_ = Combo(this, u, 1006, 72, 60, 44,
                        {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}, "COM1");
    detectSerial_ = new QPushButton(UiText(msg::kDetectSerialButton), this);
    Place(detectSerial_, u, 1095, 118, 59, 40, 13);
    Label(this, u, UiText(msg::kBaudRate), 18, 78, 52);
    baud_ = Combo(this, u, 1007, 72, 78, 70,
                  {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, "9600");
    Label(this, u, UiText(msg::kDataBits), 18, 96, 52);
    dataBits_ = Combo(this, u, 1038, 72, 96, 70, {"8"}, "8");
    Label(this, u, UiText(msg::kStopBits), 160, 60, 60);
    stopBits_ = Combo(this, u, 1040, 224, 60, 76, {"1", "2"}, "1");
    Label(this, u, UiText(msg::kParity), 160, 78, 60);
    // These texts are what StopBitsCode, ParityCode and FlowModeCode receive. FlowModeText must
    // give the same text back for OnDetectSerial to select a found handshake.
    parity_ = Combo(this, u, 1041, 224, 78, 76, {"Even", "Odd", "None"}, "None");
    Label(this, u, UiText(msg::kFlowControl), 160, 96, 62);
    flow_ =
        Combo(this, u, 1042, 224, 96, 76, {"Xon/Xoff", "DTR/DSR", "RTS/CTS", "None"}, "DTR/DSR");

    auto* parallelGroup = new QGroupBox(UiText(msg::kParallelGroup), this);
    Place(parallelGroup, u, 0, 10, 124, 145, 40);
    Label(this, u, UiText(msg::kParallelPortName), 18, 140, 52);
    parallelPort_ = Combo(this, u, 1008, 72, 140, 70, {"LPT1", "LPT2", "LPT3", "LPT4"}, "LPT1");
    auto* baseLabel = new QLabel(UiText(msg::kBaseAddress), this);
    Place(baseLabel, u, 0, 18, 156, 52, 10);
    // The base-address label and combo stay hidden, yet EnableGroups still enables the combo along
    // with the parallel link.
    baseLabel->hide();
    baseAddress_ = Combo(this, u, 1009, 72, 156, 70, {"0x0278", "0x0378", "0x03BC"}, "0x0378");
    baseAddress_->hide();

    auto* usbGroup = new QGroupBox(UiText(msg::kUsbGroup), this);
    Place(usbGroup, u, 0, 165, 124, 145, 40);
    Label(this, u, UiText(msg::kUsbDeviceName), 172, 140, 60);
    usbDevices_ = Combo(this, u, 1015, 234, 140, 68, {}, {});

    auto* driverGroup = new QGroupBox(UiText(msg::kDriverGroup), this);
    Place(driverGroup, u, 0, 10, 170, 300, 40);
    Label(this, u, UiText(msg::kDriverName), 18, 186, 52);
    drivers_ = Combo(this, u, 1013, 72, 186, 230, {}, {});

    auto* networkGroup = new QGroupBox(UiText(msg::kNetworkGroup), this);
    Place(networkGroup, u, 0, 10, 214, 230, 40);
    Label(this, u, UiText(msg::kNetworkHost), 18, 230, 40);
    networkHost_ = new QLineEdit(this);
    Place(networkHost_, u, 1091, 60, 230, 72, 12);
    findPrinters_ = new QPushButton(UiText(msg::kFindPrintersButton), this);
    Place(findPrinters_, u, 1096, 134, 229, 32, 13);
    // An address has no blanks: a name or a number, nothing else can be typed.
    networkHost_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^\\s]+")), networkHost_));
    Label(this, u, UiText(msg::kNetworkPort), 168, 230, 24);
    networkPort_ = new QLineEdit(QString::number(kDefaultNetworkPort), this);
    Place(networkPort_, u, 1092, 194, 230, 38, 12);
    // Empty or out-of-range text is not acceptable input, and that is what UpdateOkButton tests.
    networkPort_->setValidator(new QIntValidator(1, 65535, networkPort_));

    ok_ = new QPushButton(UiText(msg::kOkButton), this);
    Place(ok_, u, 1, 250, 224, 60, 16);
    queryStatus_ = new QPushButton(UiText(msg::kQueryStatusButton), this);
    Place(queryStatus_, u, 1093, 250, 244, 60, 14);
    statusLine_ = new QLabel(this);
    Place(statusLine_, u, 1094, 10, 262, 300, 10);
    statusLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UpdateQueryButton();

    // Widgets placed later stack above the groups; keep the groups behind.
    for (QGroupBox* g : {serialGroup, parallelGroup, usbGroup, driverGroup, networkGroup})
        g->lower();

    connect(links_, &QButtonGroup::idClicked, this,
            [this](int button) { OnLinkButton(LinkKindOfButton(button)); });
    // Initialize blocks this signal while it refills the list, and it sets modelText_ itself.
    connect(models_, &QComboBox::currentIndexChanged, this, &CConfigPage::OnModelChanged);
    // activated fires only on a user's choice, so ShowPaperWidth's own selection writes nothing.
    // The family is kept for modelText_, the model shown.
    connect(family_, &QComboBox::activated, this, [this](int index) {
        if (const auto family = FamilyNamed(family_->itemText(index).toStdString()))
            KeepModelFamily(session_, modelText_, *family);
    });
    connect(ok_, &QPushButton::clicked, this, &CConfigPage::OnOk);
    // Each keystroke in either network field rechecks OK.
    for (QLineEdit* field : {networkHost_, networkPort_})
        connect(field, &QLineEdit::textChanged, this, &CConfigPage::UpdateOkButton);
    connect(queryStatus_, &QPushButton::clicked, this, &CConfigPage::OnQueryStatus);
    connect(detectSerial_, &QPushButton::clicked, this, &CConfigPage::OnDetectSerial);
    connect(findPrinters_, &QPushButton::clicked, this, &CConfigPage::OnFindPrinters);
    ApplyTemplateLook(this);
}

// The button follows the session's state each time the page appears.
void CConfigPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    UpdateQueryButton();
}

void CConfigPage::UpdateQueryButton() {
    queryStatus_->setEnabled(CanAskPrinter(session_));
}

void CConfigPage::OnQueryStatus() {
    statusLine_->setText(QString::fromStdString(PrinterStatusLine(session_)));
}

QString CConfigPage::StatusLine() const {
    return statusLine_->text();
}

void CConfigPage::Initialize() {
    configuration_ = BeginConfiguration(session_, Text(serialPort_));
    // Each Initialize starts from the serial link; RestoreRememberedChoice may switch it at the
    // end.
    serialButton_->setChecked(true);
    chosenLink_ = kSerialLink;
    // Signals are blocked so that clearing and refilling the list do not run OnModelChanged once
    // per item.
    models_->blockSignals(true);
    models_->clear();
    for (const PrinterModelEntry& m : configuration_.models)
        models_->addItem(QString::fromStdString(m.name));
    models_->setCurrentIndex(configuration_.DefaultModelIndex());
    models_->blockSignals(false);
    modelText_ = configuration_.DefaultModel();
    ShowPaperWidth();
    // Said once the sheet is on the screen, over it, not before it at the screen's corner.
    QTimer::singleShot(0, this, [this] { WarnOfUnknownProfiles(); });
    networkHost_->setText(QString::fromStdString(configuration_.networkHost));
    networkPort_->setText(QString::number(configuration_.networkPort));
    // USB is offered only when a probe finds devices.
    usbButton_->setEnabled(!UsbProbeDevices().empty());
    bool spoolerAnswered = false;
    // spoolerAnswered tells an empty queue list apart from a spooler that did not answer, so the
    // tooltip can say which.
    const bool queues =
        !QualifyingPrinters(configuration_.baseDriverName, &spoolerAnswered).empty();
    driverButton_->setEnabled(queues);
    driverButton_->setToolTip(queues            ? QString()
                              : spoolerAnswered ? UiText(msg::kNoPrintQueueFound)
                                                : UiText(msg::kNoSpoolerRunning));
    EnableGroups(kSerialLink);
    RestoreRememberedChoice();
}

// The last OK's choice, where it still applies: a model still listed, a link
// button still enabled, a device still present, a network address or port
// that Stampa.ini does not name.
void CConfigPage::RestoreRememberedChoice() {
    const std::optional<RememberedChoice> c = LoadRememberedChoice();
    if (!c) {
        return;
    }
    if (const int model = models_->findText(c->model); model >= 0)
        models_->setCurrentIndex(model);  // OnModelChanged follows the model
    // A remembered text is picked only if the combo still lists it; otherwise the current choice
    // stays.
    const auto pick = [](QComboBox* combo, const QString& text) {
        if (const int i = combo->findText(text); i >= 0)
            combo->setCurrentIndex(i);
    };
    pick(serialPort_, c->serialPort);
    pick(baud_, c->baud);
    pick(dataBits_, c->dataBits);
    pick(stopBits_, c->stopBits);
    pick(parity_, c->parity);
    pick(flow_, c->flow);
    pick(parallelPort_, c->parallelPort);
    // Stampa.ini's address and port win: a remembered one may be out of date.
    if (configuration_.networkHost.empty())
        networkHost_->setText(c->networkHost);
    if (!configuration_.networkPortGiven)
        networkPort_->setText(c->networkPort);
    QAbstractButton* button = links_->button(c->linkButton);
    // A link whose button is gone or disabled, such as no USB device or no print queue, is not
    // restored, and the serial default stays.
    if (button == nullptr || !button->isEnabled()) {
        return;
    }
    button->setChecked(true);
    // OnLinkButton fills the driver or USB list first, so the remembered printer and device can
    // only be picked after it.
    OnLinkButton(LinkKindOfButton(c->linkButton));
    pick(drivers_, c->printerName);
    // The USB device is matched by its number in the item data, not by its name.
    if (const int i = usbDevices_->findData(c->usbDevice); i >= 0)
        usbDevices_->setCurrentIndex(i);
}

void CConfigPage::RememberChoice() const {
    RememberedChoice c;
    c.model = QString::fromStdString(modelText_);
    // This is -1 when no link button is checked.
    c.linkButton = links_->checkedId();
    c.serialPort = serialPort_->currentText();
    c.baud = baud_->currentText();
    c.dataBits = dataBits_->currentText();
    c.stopBits = stopBits_->currentText();
    c.parity = parity_->currentText();
    c.flow = flow_->currentText();
    c.parallelPort = parallelPort_->currentText();
    c.printerName = drivers_->currentText();
    // This is -1 when the USB list has no current item.
    c.usbDevice = usbDevices_->currentData().isValid() ? usbDevices_->currentData().toInt() : -1;
    c.networkHost = networkHost_->text();
    c.networkPort = networkPort_->text();
    SaveRememberedChoice(c);
}

void CConfigPage::EnableGroups(LinkKind kind) {
    for (QComboBox* c : {serialPort_, baud_, dataBits_, stopBits_, parity_, flow_})
        c->setEnabled(kind == kSerialLink);
    detectSerial_->setEnabled(kind == kSerialLink);
    parallelPort_->setEnabled(kind == kParallelLink);
    baseAddress_->setEnabled(kind == kParallelLink);
    drivers_->setEnabled(kind == kDriverLink);
    usbDevices_->setEnabled(kind == kUsbLink);
    networkHost_->setEnabled(kind == kNetworkLink);
    networkPort_->setEnabled(kind == kNetworkLink);
    // OK's rule depends on the link, so it is rechecked with every change of link.
    UpdateOkButton();
}

// On the network link OK waits for an address and a port of 1 to 65535.
void CConfigPage::UpdateOkButton() {
    const bool network = chosenLink_ == kNetworkLink;
    const bool complete = networkHost_->hasAcceptableInput() && networkPort_->hasAcceptableInput();
    // On any other link OK is enabled here; OnOk disables it only while Connect runs.
    ok_->setEnabled(!network || complete);
    ok_->setToolTip(!network || complete ? QString() : UiText(msg::kNetworkAddressIncomplete));
}

void CConfigPage::OnLinkButton(LinkKind kind) {
    chosenLink_ = kind;
    statusLine_->clear();  // the answer was the open link's, not the one chosen now
    if (kind == kUsbLink) {
        // Checks the USB button also when the kind comes from code rather than from a click.
        usbButton_->setChecked(true);
    }
    EnableGroups(kind);
    // The lists are rebuilt each time these links are chosen, so they show what is present now.
    if (kind == kDriverLink)
        FillDriverList();
    if (kind == kUsbLink)
        FillUsbList();
}

void CConfigPage::FillDriverList() {
    drivers_->clear();
    const auto printers = ChooseDriverLink(session_.channel, configuration_.baseDriverName);
    for (const std::string& name : printers)
        drivers_->addItem(QString::fromStdString(name));
    // With no queue the driver button stays checked but chosenLink_ becomes kNoLink, and
    // SettingsFromControls then passes that kind on.
    if (printers.empty())
        chosenLink_ = kNoLink;
    drivers_->setCurrentIndex(drivers_->count() > 0 ? 0 : -1);
}

void CConfigPage::FillUsbList() {
    usbDevices_->clear();
    const auto devices = ChooseUsbLink();
    for (int device : devices)
        usbDevices_->addItem(QString::fromStdString(UsbDeviceName(device)), device);
    // The same applies to an empty USB list.
    if (devices.empty())
        chosenLink_ = kNoLink;
    usbDevices_->setCurrentIndex(usbDevices_->count() > 0 ? 0 : -1);
}

namespace {

std::string Joined(const std::vector<std::string>& names) {
    // The localized separator goes between names, never before the first.
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : Localize(msg::kStatusSeparator)) + name;
    return joined;
}

}  // namespace

// A mistyped Profile= would turn the paper-width checks off without a word;
// a model named like a path is left out, and said so.
void CConfigPage::WarnOfUnknownProfiles() const {
    // Up to three separate messages can follow: the file refusal, the refused model names, then
    // the models whose profile is unknown.
    if (!configuration_.fileRefusal.empty())
        ShowExclamation(configuration_.fileRefusal);
    if (!configuration_.refusedNames.empty())
        ShowExclamation(FormatText(msg::kRefusedModelNamesInConfig,
                                   Joined(configuration_.refusedNames).c_str()));
    const std::vector<std::string> unknown =
        ModelsWithUnknownProfiles(ProgramProfiles(), configuration_);
    if (unknown.empty())
        return;
    // Each model's width as the page shows it (Stampa.ini's Width=, where given).
    std::string text = FormatText(msg::kUnknownProfilesInConfig, Joined(unknown).c_str());
    for (const std::string& named : unknown) {
        // Takes the text before the last ": ". An entry "A: B" gives model A; one with no ": " is
        // used whole.
        const std::string model = named.substr(0, named.rfind(": "));
        const ModelPaper paper = PaperOfModel(ProgramProfiles(), configuration_, model);
        text += "\n" + (paper.dots
                            ? FormatText(msg::kUnknownProfileWidthUsed, model.c_str(), *paper.dots)
                            : FormatText(msg::kUnknownProfileNoWidth, model.c_str()));
    }
    ShowExclamation(text);
}

void CConfigPage::ShowPaperWidth() {
    // Reads the working configuration again from the start directory rather than using
    // configuration_, and takes the family and paper width from it.
    const ModelPaper paper = PaperOfModel(
        ProgramProfiles(), ReadWorkingConfiguration(session_.logos.StartDirectory), modelText_);
    // setCurrentText does not emit activated, so this does not keep the family again.
    family_->setCurrentText(QString::fromLatin1(FamilyName(paper.family)));
    paperWidth_->setText(
        paper.dots ? QString::fromStdString(FormatText(msg::kPaperWidthFormat, *paper.dots))
                   : UiText(msg::kPaperWidthUnknown));
}

QString CConfigPage::PaperWidthText() const {
    return paperWidth_->text();
}

void CConfigPage::OnModelChanged(int) {
    modelText_ = Text(models_);
    ShowPaperWidth();
    // One test covers both USB and driver links. Here only the USB button is disabled; OnOk
    // disables the driver button.
    const bool offered = ModelHasUsbAndDriverLinks(modelText_);
    usbButton_->setEnabled(offered);
    usbButton_->setToolTip(offered ? QString() : UiText(msg::kModelWithoutUsbOrDriver));
    // A link the model does not offer is neither checked nor chosen.
    if (!offered && (chosenLink_ == kUsbLink || chosenLink_ == kDriverLink)) {
        serialButton_->setChecked(true);
        OnLinkButton(kSerialLink);
    }
}

LinkSettings CConfigPage::SettingsFromControls() const {
    LinkSettings s;
    s.kind = chosenLink_;
    s.serialPort = Text(serialPort_);
    // An empty or unparsable field gives 0 from atoi, and likewise from toInt below.
    s.baud = std::atoi(Text(baud_).c_str());
    s.dataBits = std::atoi(Text(dataBits_).c_str());
    s.stopBits = StopBitsCode(Text(stopBits_));
    s.parity = ParityCode(Text(parity_));
    s.flowMode = FlowModeCode(Text(flow_));
    s.parallelPort = Text(parallelPort_);
    s.printerName = Text(drivers_);
    // With no USB item current this gives 0.
    s.usbDevice = usbDevices_->currentData().toInt();
    // The host is trimmed because text put in by setText bypasses the validator.
    s.networkHost = networkHost_->text().trimmed().toStdString();
    s.networkPort = networkPort_->text().toInt();
    return s;
}

void CConfigPage::OnOk() {
    // A model without USB and driver links has its driver button and list disabled before
    // connecting.
    if (!ModelHasUsbAndDriverLinks(modelText_)) {
        driverButton_->setEnabled(false);
        driverButton_->setToolTip(UiText(msg::kModelWithoutUsbOrDriver));
        drivers_->setEnabled(false);
    }
    // OK stays disabled while Connect runs; UpdateOkButton enables it again afterwards by the
    // link's rule.
    ok_->setEnabled(false);
    // The choice is remembered before connecting, so it is kept whether or not the link opens.
    RememberChoice();
    const bool opened =
        Connect(session_, modelText_, SettingsFromControls()) == LinkOpenResult::Opened;
    UpdateOkButton();
    statusLine_->clear();  // of the printer before, perhaps
    UpdateQueryButton();
    if (opened)
        ShowWhoThePrinterIs();
}

// The printer's maker, model and firmware where it tells them, and its
// profile offered where the model's own is none or another.
void CConfigPage::ShowWhoThePrinterIs() {
    // An empty answer leaves the status line clear.
    if (const std::string who = IdentifyAndOfferProfile(session_); !who.empty())
        statusLine_->setText(QString::fromStdString(who));
}

// The serial printer's rate and handshake found by probing the chosen port,
// with a progress bar and Cancel; the fields take them, nothing is saved
// until OK.
void CConfigPage::OnDetectSerial() {
    const std::string port = Text(serialPort_);
    // The progress bar counts probe attempts, one for each entry of SerialProbeOrder.
    const int tries = static_cast<int>(SerialProbeOrder().size());
    QProgressDialog progress(UiText(msg::kSerialProbeTitle), UiText(msg::kFindCancel), 0, tries,
                             this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    std::atomic<int> done{0};
    std::atomic<bool> cancel{false}, finished{false};
    SerialProbeResult result;
    // The probe runs on a worker thread while the loop below keeps the window responsive. The
    // worker's callback records progress and returns false once Cancel has been seen, which ends
    // the probe.
    std::thread worker([&] {
        result = ProbeSerialSettings(port, [&](int d, int) {
            done = d;
            return !cancel;
        });
        finished = true;
    });
    // The loop ends only when the worker finishes, so Cancel takes effect at the probe's next
    // callback. The join keeps every local the worker captured by reference alive until it is
    // done.
    while (!finished) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        progress.setValue(done);
        cancel = cancel || progress.wasCanceled();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    worker.join();
    progress.close();
    if (result.found) {
        // Only the rate and the handshake are taken; the port and the other fields stay as chosen.
        baud_->setCurrentIndex(baud_->findText(QString::number(result.found->baud)));
        flow_->setCurrentIndex(flow_->findText(FlowModeText(result.found->flowMode)));
    }
    if (const std::string found = SerialProbeOutcome(session_.channel, result, port);
        !found.empty())
        statusLine_->setText(QString::fromStdString(found));
}

void CConfigPage::SetScanRanges(std::function<std::vector<std::string>()> ranges) {
    // When set, OnFindPrinters scans these ranges instead of the machine's own private networks.
    scanRanges_ = std::move(ranges);
}

void CConfigPage::SetSearchRunner(std::function<int(CPrinterSearchDialog&)> run) {
    // When set, OnFindPrinters runs the dialog through it instead of exec().
    runSearch_ = std::move(run);
}

// The network printers of the machine's own networks (or a range typed); the
// one chosen fills the address, the port and, where a model of Stampa.ini
// has the profile it names, the model.
void CConfigPage::OnFindPrinters() {
    CPrinterSearchDialog dialog(scanRanges_ ? scanRanges_() : OwnPrivateNetworks(),
                                networkPort_->text().toInt(), this);
    const int answer = runSearch_ ? runSearch_(dialog) : dialog.exec();
    const FoundPrinter* chosen = dialog.Chosen();
    // A cancelled search, or one with no printer chosen, leaves every field as it was.
    if (answer != QDialog::Accepted || chosen == nullptr)
        return;
    networkHost_->setText(QString::fromStdString(chosen->host));
    networkPort_->setText(QString::number(chosen->port));
    // The model changes only where the configuration has one with the chosen printer's profile.
    // Setting it runs OnModelChanged.
    if (const std::string model = ModelWithProfile(configuration_, dialog.ChosenProfile());
        !model.empty())
        models_->setCurrentIndex(models_->findText(QString::fromStdString(model)));
    // click() emits idClicked as a user's click would, so OnLinkButton enables the network fields
    // and rechecks OK.
    networkButton_->click();
}

}  // namespace stampa
