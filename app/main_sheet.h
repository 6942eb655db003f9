// The main sheet: the program's one window, five pages as tabs and one button,
// "退  出".
#pragma once

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace stampa {

class Session;

class CConfigPage;
class CElidedLabel;
class CResultLog;
class CDownloadPage;
class CPrintPage;
class CPreviewPage;
class CSelectPage;

class CMainSheet : public QDialog {
    Q_OBJECT
  public:
    explicit CMainSheet(Session& session, QWidget* parent = nullptr);
    ~CMainSheet() override;

    // Under the pages: how this run's jobs ended, each whole (StatusText: the
    // newest), and the open connection ("已连接: RP-820, COM1") beside "退  出".
    QString ConnectionText() const;
    QString StatusText() const;

    CConfigPage* ConfigPage() const { return config_; }
    CSelectPage* SelectPage() const { return select_; }
    CPreviewPage* PreviewPage() const { return preview_; }
    CDownloadPage* DownloadPage() const { return download_; }
    CPrintPage* PrintPage() const { return print_; }
    QTabWidget* Tabs() const { return tabs_; }

    // Sizes the sheet to fit `room` (the screen's free area, less the window's
    // frame): the pages whole where it fits, else scrolled, never reflowed.
    // Done when the sheet is shown; tests give a small screen's room.
    void FitInto(QSize room);

    // Closing while a download is sending would cut the printer off in the
    // middle of a command: refused with "位图正在下载!".
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    // Enter on any control of the download or print page presses the page's
    // button, before the control can take the key for itself.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowPagesAtMost(QSize most);
    // The shown page's button that Enter presses; null on the other pages.
    QPushButton* EnterButton() const;

    Session& session_;
    // A report from any thread, shown on the user-interface thread.
    void ShowReport(const QString& text);

    QTabWidget* tabs_;
    std::vector<QScrollArea*> scrolled_;  // the pages, each in a scroll area
    CElidedLabel* connection_;
    CResultLog* results_;
    CConfigPage* config_;
    CSelectPage* select_;
    CPreviewPage* preview_;
    CDownloadPage* download_;
    CPrintPage* print_;
    bool initialized_ = false;
};

// The program's icon, drawn here: a receipt with a logo on it.
QIcon StampaIcon();

}  // namespace stampa
