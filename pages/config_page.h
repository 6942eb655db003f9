// The configuration page: the printer model and one of four links with its
// settings; OK opens the link, proves the printer answers, publishes model and
// port for the other pages and reloads the model's stored FLASH list.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "link/link_open.h"
#include "workflows/config_file.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace stampa {

class CPrinterSearchDialog;
class Session;

class CConfigPage : public QWidget {
    Q_OBJECT
  public:
    explicit CConfigPage(Session& session, QWidget* parent = nullptr);

    // Reads Stampa.ini from the working directory, fills the model list and
    // probes drivers and USB devices (the page's initialisation).
    void Initialize();

    // The handlers of the page's controls.
    void OnLinkButton(LinkKind kind);
    // The link button clicked since the last OK (-1 where its kind offers
    // nothing to open); the session's link changes only with OK.
    PortKindValue ChosenLink() const { return chosenLink_; }
    void OnModelChanged(int index);
    void OnOk();
    // Asks the printer for its status and shows the answer under OK.
    void OnQueryStatus();
    void OnDetectSerial();  // "自动检测": the serial printer's rate and handshake
    void OnFindPrinters();  // "查找…": network printers
    // Seams: the ranges "查找…" offers (the machine's own networks by
    // default), and how its dialog runs (exec by default).
    void SetScanRanges(std::function<std::vector<std::string>()> ranges);
    void SetSearchRunner(std::function<int(CPrinterSearchDialog&)> run);
    QString StatusLine() const;
    // The chosen model's paper width, beside the model ("纸宽 576 点").
    QString PaperWidthText() const;

    QComboBox* FamilyBox() const { return family_; }  // the model's printer family

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Session& session_;
    void UpdateQueryButton();  // enabled while a link that can read is open
    void UpdateOkButton();
    void BuildControls();
    void EnableGroups(LinkKind kind);
    void FillDriverList();
    void FillUsbList();
    LinkSettings SettingsFromControls() const;
    void RestoreRememberedChoice();
    void RememberChoice() const;

    Configuration configuration_;
    std::string modelText_;  // as last taken by a selection change or an OK
    PortKindValue chosenLink_ = kSerialLink;
    QComboBox* models_ = nullptr;
    QComboBox* family_ = nullptr;  // the chosen model's printer family
    QButtonGroup* links_ = nullptr;
    QRadioButton* serialButton_ = nullptr;
    QRadioButton* parallelButton_ = nullptr;
    QRadioButton* driverButton_ = nullptr;
    QRadioButton* usbButton_ = nullptr;
    QRadioButton* networkButton_ = nullptr;
    QComboBox* serialPort_ = nullptr;
    QComboBox* baud_ = nullptr;
    QComboBox* dataBits_ = nullptr;
    QComboBox* stopBits_ = nullptr;
    QComboBox* parity_ = nullptr;
    QComboBox* flow_ = nullptr;
    QComboBox* parallelPort_ = nullptr;
    QComboBox* baseAddress_ = nullptr;
    QComboBox* drivers_ = nullptr;
    QComboBox* usbDevices_ = nullptr;
    QLineEdit* networkHost_ = nullptr;
    QLineEdit* networkPort_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* queryStatus_ = nullptr;
    QPushButton* detectSerial_ = nullptr;
    QPushButton* findPrinters_ = nullptr;
    std::function<std::vector<std::string>()> scanRanges_;
    std::function<int(CPrinterSearchDialog&)> runSearch_;
    QLabel* statusLine_ = nullptr;
    QLabel* paperWidth_ = nullptr;
    void ShowPaperWidth();
    void ShowWhoThePrinterIs();
    void WarnOfUnknownProfiles() const;
};

}  // namespace stampa
