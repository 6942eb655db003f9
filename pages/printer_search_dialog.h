// "查找网络打印机": the printers that answer on a range of addresses, found on
// a thread of their own with a progress bar and Cancel; choosing one gives its
// address, port and the profile its identity names.
#pragma once

#include <QDialog>
#include <atomic>
#include <thread>
#include <vector>

#include "transfer/printer_scan.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace stampa {

class CPrinterSearchDialog : public QDialog {
    Q_OBJECT
  public:
    // `ranges`: the address ranges offered (the machine's own networks, or
    // what the tests give).
    CPrinterSearchDialog(const std::vector<std::string>& ranges, int port,
                         QWidget* parent = nullptr);
    ~CPrinterSearchDialog() override;  // a search still running is cancelled and waited for

    void OnSearch();
    void OnCancel();
    bool Searching() const { return worker_.joinable(); }

    QTreeWidget* Table() const { return table_; }
    QString SummaryText() const;
    // The printer chosen (the table's current row); none before a search.
    const FoundPrinter* Chosen() const;
    std::string ChosenProfile() const;  // the profile its identity names; empty: none

  private:
    void Poll();
    void ShowFound();

    QLineEdit* range_;
    QLineEdit* port_;
    QPushButton* search_;
    QPushButton* cancel_;
    QPushButton* use_;
    QProgressBar* progress_;
    QTreeWidget* table_;
    QLabel* summary_;
    QTimer* timer_;
    std::thread worker_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> done_{0};
    std::atomic<int> total_{0};
    std::vector<FoundPrinter> found_;   // written by the worker before finished_
    std::vector<std::string> profiles_;  // per found printer
    int addresses_ = 0;
};

}  // namespace stampa
