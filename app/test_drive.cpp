/*
 * Runs the main sheet through a whole job without a person at the keyboard. RunTestDrive installs
 * an operator that prints every message to stderr and answers OK, starts the app, runs Drive and
 * shuts the app down. Drive checks that the sheet fits the screen, connects, picks the given
 * pictures through a file dialog that returns them, downloads, optionally saves a picture of the
 * window, and prints. Each failed step is named on stderr; the status is 0 only when every step
 * passed and no failing message was shown.
 */
#include "app/test_drive.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <chrono>
#include <cstdio>

#include "app/main_sheet.h"
#include "app/stampa_app.h"
#include "common/operator.h"
#include "pages/config_page.h"
#include "pages/download_page.h"
#include "pages/file_dialog.h"
#include "pages/print_page.h"
#include "pages/select_page.h"
#include "workflows/download.h"

namespace stampa {
namespace {

// Answers every question OK and writes every message to stderr; a refusal or
// a failed exchange makes the drive fail.
class DrivingOperator final : public IOperator {
  public:
    Answer Show(MessageKind kind, const std::string& text) override {
        std::fprintf(stderr, "stampa: %s\n", text.c_str());
        // Question and Plain messages keep the drive passing; the other three kinds fail it,
        // Information included.
        failed_ = failed_ || kind == MessageKind::Warning || kind == MessageKind::Information ||
                  kind == MessageKind::Exclamation;
        return Answer::Ok;
    }
    bool Failed() const { return failed_; }

  private:
    bool failed_ = false;
};

// The select page's "打开文件..." picks the pictures given.
class GivenPictures final : public IFileDialog {
  public:
    explicit GivenPictures(std::vector<std::string> files) : files_(std::move(files)) {}
    // Always confirms, giving the same files on every call.
    bool PickBitmaps(QWidget*, std::vector<std::string>& files) override {
        files = files_;
        return true;
    }

  private:
    std::vector<std::string> files_;
};

// Lets the window draw itself and the queued reports arrive.
void Pump(int milliseconds = 200) {
    QElapsedTimer timer;
    timer.start();
    // Events are handled for up to 20 ms, then the thread sleeps 10 ms, until the time is up;
    // reports queued from the download worker arrive here.
    while (timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

bool Click(QWidget* page, int id) {
    // Buttons are found by their object name, the number given; a missing or disabled button fails
    // the step without a click.
    auto* button = page->findChild<QAbstractButton*>(QString::number(id));
    if (button == nullptr || !button->isEnabled())
        return false;
    button->click();
    Pump();
    return true;
}

bool Step(bool done, const char* what) {
    if (!done)
        std::fprintf(stderr, "stampa: test drive: %s failed\n", what);
    return done;
}

bool Drive(CStampaApp& app, const TestDrive& drive) {
    CMainSheet& sheet = *app.Sheet();
    Session& session = app.CurrentSession();
    sheet.show();
    // Half a second lets the first showEvent fit the sheet to the screen before its frame is
    // measured.
    Pump(500);
    // The whole sheet, its exit button included, on the screen's free area, whatever the scaling.
    const QScreen* screen = sheet.screen();
    // The frame geometry includes the title bar and borders, so the window's whole outer size is
    // checked.
    const QSize frame = sheet.frameGeometry().size();
    if (!Step(screen != nullptr && frame.width() <= screen->availableGeometry().width() &&
                  frame.height() <= screen->availableGeometry().height(),
              "fitting the sheet to the screen"))
        return false;
    // Both buttons are clicked in turn, stopping at the first that fails, and then the session
    // must hold a configured port.
    if (!Step(Click(sheet.ConfigPage(), 1090) && Click(sheet.ConfigPage(), 1) &&
                  session.link.PortConfigured,
              "connecting to the network printer"))
        return false;
    sheet.Tabs()->setCurrentIndex(1);
    GivenPictures pictures(drive.pictures);
    // The earlier file dialog is put back right after the click, whatever it returned.
    IFileDialog* previous = SetFileDialog(&pictures);
    const bool picked = Click(sheet.SelectPage(), 1010);
    SetFileDialog(previous);
    // Every given picture must be selected: three files need a SelectedCount of 3.
    if (!Step(picked && session.logos.SelectedCount == static_cast<int>(drive.pictures.size()),
              "picking the pictures"))
        return false;
    sheet.Tabs()->setCurrentIndex(3);
    Pump();
    // A page scrolls sideways only where the screen is too narrow for the sheet.
    const auto* shown = static_cast<const QScrollArea*>(sheet.Tabs()->currentWidget());
    const int bar = shown->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The sheet counts as narrow when its width plus one scroll bar reaches the screen's free
    // width; only then may the page scroll sideways.
    const bool narrow = sheet.frameGeometry().width() + bar >= screen->availableGeometry().width();
    if (!Step(narrow || !shown->horizontalScrollBar()->isVisible(),
              "showing the page across the sheet"))
        return false;
    // WaitForDownload allows up to 60 seconds; after a further half-second pump, FlashDownloaded
    // must also be set.
    if (!Step(
            Click(sheet.DownloadPage(), 1026) && WaitForDownload(session, std::chrono::seconds(60)),
            "downloading"))
        return false;
    Pump(500);
    if (!Step(session.FlashDownloaded, "downloading"))
        return false;
    // Taken only when a path is given; a failed save fails the drive.
    if (!drive.screenshot.empty() &&
        !Step(sheet.grab().save(QString::fromStdString(drive.screenshot), "PNG"),
              "saving the picture of the window"))
        return false;
    sheet.Tabs()->setCurrentIndex(4);
    Pump();
    return Step(Click(sheet.PrintPage(), 1033), "printing");
}

}  // namespace

int RunTestDrive(CStampaApp& app, const TestDrive& drive) {
    DrivingOperator op;
    IOperator* previous = SetOperator(&op);
    // If Start fails the status stays 1, no step runs and ShutDown is not called.
    int status = 1;
    if (app.Start()) {
        const bool driven = Drive(app, drive);
        // The newest result is printed whether the drive passed or not.
        std::fprintf(stderr, "stampa: test drive: %s\n",
                     app.Sheet()->StatusText().toUtf8().constData());
        app.ShutDown();
        status = driven && !op.Failed() ? 0 : 1;
    }
    // The earlier operator returns only after ShutDown, so messages shown while shutting down
    // still count toward failure.
    SetOperator(previous);
    return status;
}

}  // namespace stampa
