// The whole path a user takes through the program, against the virtual
// printer as a process of its own: connect, pick, convert, download, print,
// exit, start again; what the printer answers; a lost link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/main_sheet.h"
#include "app/stampa_app.h"
#include "link/link_state.h"
#include "link/port.h"
#include "logos/logo_store.h"
#include "logos/nv_list.h"
#include "pages/auto_logo_dialog.h"
#include "pages/config_page.h"
#include "pages/download_page.h"
#include "pages/file_dialog.h"
#include "pages/logo_table.h"
#include "pages/preview_page.h"
#include "pages/print_page.h"
#include "pages/select_page.h"
#include "support/bmp_files.h"
#include "support/fake_transport.h"
#include "support/page_helpers.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "support/vprinter_process.h"
#include "transfer/download_plan.h"
#include "transfer/session.h"
#include "workflows/download.h"
#include "workflows/pick.h"
#include "workflows/preview.h"
#include "workflows/startup.h"

namespace stampa {
namespace {

using test::Column;
using test::Find;
using test::RecordingOperator;
using test::TempDir;
// Reads a whole file into a string; a missing file yields an empty string, so the find checks
// below fail and print the empty log.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Dark pixels of a picture, each shown twice as wide on the receipt from `top`.
int MismatchesDoubleWidth(const QImage& receipt, const QImage& picture, int top) {
    // Counts mismatches, so 0 means every picture pixel matched its two receipt pixels; dark means
    // grey below 128 on both images.
    int mismatches = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool dark = qGray(picture.pixel(x, y)) < 128;
            // Each picture pixel at x covers receipt columns 2x and 2x+1 on row top+y, so the
            // receipt must be at least twice the picture's width.
            for (int dx = 0; dx < 2; ++dx)
                mismatches += dark != (qGray(receipt.pixel(2 * x + dx, top + y)) < 128);
        }
    }
    return mismatches;
}

// A run of the program in a fresh folder with a USB printer 0 attached.
class WholePath : public ::testing::Test {
  protected:
    void SetUp() override {
        // Runs in the temp folder so relative files the program reads and writes, such as
        // Stampa.ini and the stored-logo file RP-820, land there and are checked there.
        std::filesystem::current_path(dir.Path());
        // Names the same folder in which StartPrinter places the lp0 device, so the program and
        // the virtual printer meet there.
        setenv("QZUSB_DEVICE_DIR", dir.Path().c_str(), 1);
        StartPrinter({});
    }
    void StartPrinter(const std::vector<std::string>& extra) {
        // Drops the earlier printer process object before a new one is made on the same lp0 and
        // out paths.
        printer.reset();
        std::vector<std::string> args = {"--usb", dir.File("lp0"), "--out", dir.File("out")};
        args.insert(args.end(), extra.begin(), extra.end());
        printer = std::make_unique<test::VirtualPrinterProcess>(args);
        // On failure the printer's own output is printed with the assertion.
        ASSERT_TRUE(printer->Ready()) << printer->Output();
    }
    void TearDown() override {
        unsetenv("QZUSB_DEVICE_DIR");
        std::filesystem::current_path(saved);
    }
    // Starts the program and connects to the USB printer as the OK button does.
    static void StartAndConnect(CStampaApp& app) {
        app.CurrentSession().SetPauses(
            {std::chrono::milliseconds(0), std::chrono::milliseconds(20)});
        ASSERT_TRUE(app.Start());
        app.Sheet()->show();
        // Picks the USB device and presses OK on the configuration page, the steps a user takes;
        // after it the session must report its port as configured.
        Find<QRadioButton>(app.Sheet()->ConfigPage(), 1014)->click();
        Find<QPushButton>(app.Sheet()->ConfigPage(), 1)->click();
        ASSERT_TRUE(app.CurrentSession().link.PortConfigured);
    }

    // Initialised when the fixture is built, before SetUp changes the working folder, so TearDown
    // can return to the folder the run started in.
    const std::filesystem::path saved = std::filesystem::current_path();
    TempDir dir;
    std::unique_ptr<test::VirtualPrinterProcess> printer;
    // Records each message the program shows and answers it; tests read the texts back in order
    // and can set the next answer.
    RecordingOperator op;
};

TEST_F(WholePath, ConnectPickConvertDownloadPrintExitAndStartAgain) {
    // A 40x24 one-bit picture of a filled circle of radius 10 around (12, 12).
    test::WriteFileBytes(dir.File("ring.bmp"), test::Bmp1(40, 24, [](int x, int y) {
                             return (x - 12) * (x - 12) + (y - 12) * (y - 12) < 100;
                         }));
    // A 24-bit gradient picture, red rising with x and green with y, to be converted to black and
    // white.
    test::WriteFileBytes(dir.File("photo.bmp"), test::Bmp24(48, 20, [](int x, int y) {
                             return test::Rgb{static_cast<unsigned char>(x * 5),
                                              static_cast<unsigned char>(y * 12), 60};
                         }));
    // The scripted dialog returns these two paths when the select page opens its file dialog, in
    // this order.
    test::ScriptedFileDialog files({dir.File("ring.bmp"), dir.File("photo.bmp")});

    CStampaApp app;
    StartAndConnect(app);  // configuration: USB device 0, OK
    CMainSheet& sheet = *app.Sheet();
    // Select both logos; convert the photo with error accumulation.
    sheet.SelectPage()->OnOpen();
    sheet.Tabs()->setCurrentIndex(2);
    CPreviewPage& preview = *sheet.PreviewPage();
    // Entry 1 is the photo, the second file picked.
    preview.List()->setCurrentItem(preview.List()->topLevelItem(1));
    Find<QRadioButton>(&preview, 1072)->click();
    Find<QRadioButton>(&preview, 1076)->click();
    EXPECT_EQ(app.CurrentSession().logos.SelectedLogos.GetMode(1), 3);
    // Download to FLASH.
    sheet.Tabs()->setCurrentIndex(3);
    CDownloadPage& download = *sheet.DownloadPage();
    // The bar returns to 0 once the download ends (checked below), so the largest value it ever
    // took is tracked to prove it reached its maximum.
    int highest = 0;
    QObject::connect(download.Progress(), &QProgressBar::valueChanged,
                     [&](int v) { highest = std::max(highest, v); });
    EXPECT_EQ(sheet.ConnectionText(),
              "已连接: RP-820, QZUSB-0 — Stampa Virtual Printer, 固件 1.00");
    EXPECT_EQ(sheet.StatusText(), "");
    Find<QPushButton>(&download, 1026)->click();
    // The download runs in the background; after it ends, pending events are processed so the
    // pages show its result.
    ASSERT_TRUE(WaitForDownload(app.CurrentSession(), std::chrono::seconds(30)));
    QApplication::processEvents();
    EXPECT_TRUE(app.CurrentSession().FlashDownloaded);
    EXPECT_TRUE(sheet.StatusText().startsWith("已下载 2 个位图到 FLASH（"))
        << sheet.StatusText().toStdString();
    EXPECT_EQ(highest, download.Progress()->maximum()) << "the progress reached the end";
    EXPECT_EQ(download.Progress()->value(), 0);
    EXPECT_EQ(download.StatusText(), "下载进程");
    EXPECT_TRUE(Find<QPushButton>(&download, 1026)->isEnabled());
    // Print all at double width with labels.
    sheet.Tabs()->setCurrentIndex(4);
    CPrintPage& print = *sheet.PrintPage();
    Find<QRadioButton>(&print, 1055)->click();
    Find<QCheckBox>(&print, 1064)->click();
    Find<QPushButton>(&print, 1033)->click();
    // The only message recorded through download and print is this one confirmation, answered so
    // that the flow goes on.
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"下载所选位图到FLASH.\n继续吗?"});
    EXPECT_EQ(sheet.StatusText(), "已打印 2 个位图");
    EXPECT_EQ(sheet.ConnectionText(), "已连接: RP-820, QZUSB-0 — Stampa Virtual Printer, 固件 1.00")
        << "kept at the left";

    // The virtual printer writes its receipt picture and text log asynchronously, so the test
    // waits for the file before reading it.
    ASSERT_TRUE(test::VirtualPrinterProcess::WaitForFile(dir.File("out/receipt-0001.png")));
    const std::string log = ReadText(dir.File("out/receipt-0001.txt"));
    EXPECT_NE(log.find("TEXT \"=============== LOGO 1\""), std::string::npos) << log;
    EXPECT_NE(log.find("FS p 2 1"), std::string::npos) << log;
    const QImage receipt(QString::fromStdString(dir.File("out/receipt-0001.png")));
    // The connection's LF, then per logo: label, LF, the logo, LF.
    int top = 16 + 30;
    // Entries come in the order picked, ring then photo, the order in which they are printed.
    for (const LogoEntry& e : app.CurrentSession().logos.SelectedLogos.Entries()) {
        const QImage picture(QString::fromStdString(e.convertedPath));
        top += 2 * 30;
        // Logo height rounded up to whole bands of 8 rows: the ring's 24 stays 24, the photo's 20
        // becomes 24.
        const int bands = (picture.height() + 7) / 8 * 8;
        // The picture sits at the bottom of its bands, so for the photo the comparison starts 24 -
        // 20 = 4 rows below top.
        EXPECT_EQ(MismatchesDoubleWidth(receipt, picture, top + bands - picture.height()), 0)
            << e.name;
        top += bands + 30;
    }
    // Exit writes the stored-logo file; a new run shows the two logos.
    app.ShutDown();
    // The stored-logo file is named after the printer model and written in the working folder.
    EXPECT_TRUE(std::filesystem::exists(dir.File("RP-820")));
    // A second app in the same process must read that file back and list both logos in their
    // picked order.
    CStampaApp again;
    StartAndConnect(again);
    again.Sheet()->Tabs()->setCurrentIndex(4);
    EXPECT_EQ(Column(again.Sheet()->PrintPage()->List(), 1),
              (QStringList{"ring.bmp", "photo.bmp"}));
    again.ShutDown();
}

// A Star printer in Star Line Mode from the pages: the model's Family= makes
// RAM and NV graphics grey, the download registers, the print prints by
// Star's commands, and nothing of ESC/POS reaches the printer.
TEST_F(WholePath, AStarPrinterInStarLineModeFromThePages) {
    // Restarts the virtual printer so it speaks the Star line family instead of the default.
    StartPrinter({"--family", "star-line"});
    // Written before the app is constructed, so Start reads a single printer whose Name and Family
    // are given here.
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=1\n[Pos1]\nName=TSP650\nFamily=star-line\n";
    test::WriteFileBytes(dir.File("ring.bmp"), test::Bmp1(40, 24, [](int x, int y) {
                             return (x - 12) * (x - 12) + (y - 12) * (y - 12) < 100;
                         }));
    test::ScriptedFileDialog files({dir.File("ring.bmp")});
    CStampaApp app;
    StartAndConnect(app);
    CMainSheet& sheet = *app.Sheet();
    sheet.SelectPage()->OnOpen();
    sheet.Tabs()->setCurrentIndex(3);
    CDownloadPage& download = *sheet.DownloadPage();
    EXPECT_FALSE(Find<QRadioButton>(&download, 1044)->isEnabled()) << "no RAM logos";
    EXPECT_FALSE(Find<QRadioButton>(&download, 1046)->isEnabled()) << "no NV graphics";
    Find<QPushButton>(&download, 1026)->click();
    ASSERT_TRUE(WaitForDownload(app.CurrentSession(), std::chrono::seconds(30)));
    QApplication::processEvents();
    ASSERT_TRUE(app.CurrentSession().FlashDownloaded) << sheet.StatusText().toStdString();
    sheet.Tabs()->setCurrentIndex(4);
    Find<QPushButton>(sheet.PrintPage(), 1033)->click();
    EXPECT_EQ(sheet.StatusText(), "已打印 1 个位图");
    std::string journal;
    // Polls the printer's journal every 10 ms for up to 500 tries, about five seconds, until the
    // print command shows up.
    for (int i = 0; i < 500 && journal.find("ESC FS p 1 0") == std::string::npos; ++i) {
        usleep(10000);
        journal = test::VirtualPrinterProcess::Journal(dir.File("out"));
    }
    EXPECT_NE(journal.find("ESC FS q 1: 1 = 64x24"), std::string::npos) << journal;
    EXPECT_NE(journal.find("ESC ? LF NUL (reset)"), std::string::npos);
    EXPECT_NE(journal.find("ESC FS p 1 0"), std::string::npos);
    // No journal line may be an ESC/POS command, proving the Star path sent none.
    EXPECT_EQ(journal.find("ESC/POS command"), std::string::npos) << journal;
    app.ShutDown();
}

TEST_F(WholePath, NvGraphicsDownloadPrintAndDeleteFromThePages) {
    // Three identical 24x10 pictures with a dark diagonal, so later checks depend on keys and
    // names, not on content.
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        test::WriteFileBytes(dir.File(name),
                             test::Bmp1(24, 10, [](int x, int y) { return x == y; }));
    test::ScriptedFileDialog files({dir.File("a.bmp"), dir.File("b.bmp"), dir.File("c.bmp")});
    CStampaApp app;
    StartAndConnect(app);
    CMainSheet& sheet = *app.Sheet();
    sheet.SelectPage()->OnOpen();
    sheet.Tabs()->setCurrentIndex(3);
    Find<QRadioButton>(sheet.DownloadPage(), 1046)->click();
    // Before any download the free NV space equals the whole 262144 bytes.
    EXPECT_EQ(sheet.DownloadPage()->SizeText(), "剩余 262144 / 共 262144 字节");
    Find<QPushButton>(sheet.DownloadPage(), 1026)->click();
    ASSERT_TRUE(WaitForDownload(app.CurrentSession(), std::chrono::seconds(30)));
    QApplication::processEvents();
    ASSERT_TRUE(app.CurrentSession().NvDownloaded);
    EXPECT_NE(sheet.DownloadPage()->SizeText(), "剩余 262144 / 共 262144 字节")
        << "the free space read again after the download";
    // Again, unchanged: nothing is written. Then the old way, from the check box.
    const auto downloadAgain = [&sheet, &app] {
        Find<QPushButton>(sheet.DownloadPage(), 1026)->click();
        ASSERT_TRUE(WaitForDownload(app.CurrentSession(), std::chrono::seconds(30)));
        QApplication::processEvents();
    };
    QCheckBox* replaceAll = Find<QCheckBox>(sheet.DownloadPage(), 1068);
    EXPECT_TRUE(replaceAll->isEnabled()) << "with the NV radio";
    // The second download finds all three graphics unchanged, so the program writes nothing and
    // says so.
    downloadAgain();
    EXPECT_EQ(sheet.StatusText(),
              "NV图形已是最新：3 个位图未变，没有写入；"
              "NV图形：定义 0 个，未变 3 个，删除 0 个（写入NV 0 次）")
        << "nothing written, and it says so";
    // With the check box on, everything is written again; it is turned off afterwards so the later
    // steps run with its default.
    replaceAll->click();
    downloadAgain();
    replaceAll->click();
    // The print page's NV list: print logo 2, then delete it.
    sheet.Tabs()->setCurrentIndex(4);
    CPrintPage& print = *sheet.PrintPage();
    QPushButton* deleteNv = Find<QPushButton>(&print, 1066);
    // Deleting is offered only once the NV graphics radio is chosen.
    EXPECT_FALSE(deleteNv->isEnabled()) << "only for NV graphics";
    Find<QRadioButton>(&print, 1049)->click();
    EXPECT_TRUE(deleteNv->isEnabled());
    print.List()->topLevelItem(1)->setSelected(true);
    // Selecting a row does not emit itemClicked, so the signal is emitted by hand as a mouse click
    // would.
    emit print.List()->itemClicked(print.List()->topLevelItem(1), 0);
    Find<QPushButton>(&print, 1033)->click();
    // Deletes the selected key 02 after the program's question is answered.
    deleteNv->click();
    // The remaining rows keep keys 1 and 3 instead of being renumbered.
    EXPECT_EQ(Column(print.List(), 0), (QStringList{"1", "3"})) << "the others keep their keys";
    Find<QRadioButton>(&print, 1032)->click();  // all that is left
    Find<QPushButton>(&print, 1033)->click();
    // The four questions in order: the first download defines 3, the repeat changes nothing, the
    // replace-all download, then the delete.
    EXPECT_EQ(op.Texts(), (std::vector<std::string>{
                              "下载所选位图到NV图形（写入NV 3 次）：\n将定义 3 个，删除 0 "
                              "个，未变 0 个。\n继续吗？",
                              "下载所选位图到NV图形（写入NV 0 次）：\n将定义 0 个，删除 0 "
                              "个，未变 3 个。\n继续吗？",
                              "下载所选位图到NV图形（写入NV 4 次）。\n继续吗？",
                              "从打印机删除NV图形 02? 此操作不能撤销。"}));
    // Shutting down lets the printer finish its second receipt, which holds the delete and the
    // last print.
    app.ShutDown();
    ASSERT_TRUE(test::VirtualPrinterProcess::WaitForFile(dir.File("out/receipt-0002.txt")));
    const std::string first = ReadText(dir.File("out/receipt-0001.txt"));
    const std::string second = ReadText(dir.File("out/receipt-0002.txt"));
    // The first receipt holds the definitions, the print of key 02 alone, and the replace-all
    // delete.
    EXPECT_NE(first.find("NV DEFINE 03 24x10"), std::string::npos) << first;
    EXPECT_NE(first.find("NV PRINT 02 1x1"), std::string::npos) << first;
    EXPECT_EQ(first.find("NV PRINT 01"), std::string::npos) << first;
    EXPECT_NE(first.find("NV DELETE ALL (NV write 4)"), std::string::npos) << first;
    // The delete of 02 is followed directly by a CAN in the second receipt, whose print covers key
    // 03 but not 02.
    EXPECT_NE(second.find("NV DELETE 02 (NV write 8)\nCAN"), std::string::npos) << second;
    EXPECT_NE(second.find("NV PRINT 03 1x1"), std::string::npos) << second;
    EXPECT_EQ(second.find("NV PRINT 02"), std::string::npos) << second;
    // The next run reads the model's NV list.
    CStampaApp again;
    StartAndConnect(again);
    Find<QRadioButton>(again.Sheet()->PrintPage(), 1049)->click();
    // A new run reads the saved NV list, which no longer has b.bmp, the logo stored under key 02.
    EXPECT_EQ(Column(again.Sheet()->PrintPage()->List(), 1), (QStringList{"a.bmp", "c.bmp"}));
    again.ShutDown();
}

// A printer that names its model (GS I) under a model without a profile: the
// page shows who it is and offers the profile, which sets the paper's width.
TEST_F(WholePath, APrinterThatNamesItsModelIsOfferedItsProfile) {
    // The virtual printer answers a model query as the named profile.
    StartPrinter({"--profile", "TM-T88V"});
    // The configured model names no profile, which is what makes the program offer one.
    std::ofstream(dir.File("Stampa.ini")) << "[Common]\nNumber=1\n[Pos1]\nName=Shop\n";
    CStampaApp app;
    StartAndConnect(app);
    const Session& session = app.CurrentSession();
    // One question is recorded; the recorder's answer takes the profile, and the paper width
    // follows from it as 512 dots.
    EXPECT_EQ(op.Texts(),
              (std::vector<std::string>{
                  "打印机报告为 Epson TM-T88V, 固件 1.00。\n使用打印机配置 TM-T88V（纸宽 512 "
                  "点）吗？\n（本次运行有效；在 Stampa.ini 中写 Profile= 可长期保留）"}));
    EXPECT_EQ(session.logos.PaperDots, 512);
    EXPECT_EQ(app.Sheet()->ConfigPage()->StatusLine(), "打印机: Epson TM-T88V, 固件 1.00");
    EXPECT_NE(app.Sheet()->ConnectionText().toStdString().find("— Epson TM-T88V"),
              std::string::npos)
        << app.Sheet()->ConnectionText().toStdString();
    app.ShutDown();
}

// The print page's automatic logos: the top logo centred and the bottom logo
// right, set from the dialog; two test prints show them on the receipts.
TEST_F(WholePath, AutomaticLogosSetFromThePrintPageAppearOnTheReceipts) {
    // The top logo is 32x8 and all dark; the bottom logo is 16x16 with only its left 8 columns
    // dark.
    test::WriteFileBytes(dir.File("top.bmp"), test::Bmp1(32, 8, [](int, int) { return true; }));
    test::WriteFileBytes(dir.File("bottom.bmp"),
                         test::Bmp1(16, 16, [](int x, int) { return x < 8; }));
    test::ScriptedFileDialog files({dir.File("top.bmp"), dir.File("bottom.bmp")});
    CStampaApp app;
    StartAndConnect(app);
    CMainSheet& sheet = *app.Sheet();
    sheet.SelectPage()->OnOpen();
    sheet.Tabs()->setCurrentIndex(3);
    Find<QRadioButton>(sheet.DownloadPage(), 1046)->click();
    Find<QPushButton>(sheet.DownloadPage(), 1026)->click();
    ASSERT_TRUE(WaitForDownload(app.CurrentSession(), std::chrono::seconds(30)));
    QApplication::processEvents();
    sheet.Tabs()->setCurrentIndex(4);
    CPrintPage& print = *sheet.PrintPage();
    EXPECT_FALSE(print.AutoLogoButton()->isEnabled()) << "only for NV graphics";
    Find<QRadioButton>(&print, 1049)->click();
    EXPECT_TRUE(print.AutoLogoButton()->isEnabled());
    // Built directly on the session rather than through the button, so its controls can be driven
    // without showing it.
    CAutoLogoDialog autoLogos(app.CurrentSession());  // as the button opens it, unshown
    EXPECT_EQ(autoLogos.CurrentText(), "当前: 顶部 无；底部 无");
    QComboBox* topKey = Find<QComboBox>(&autoLogos, 1110);
    EXPECT_EQ(topKey->itemText(1), "01  top.bmp") << "the keys with their logos' names";
    // Keys are found by their item data, not by the displayed text that joins key and name.
    topKey->setCurrentIndex(topKey->findData("01"));
    Find<QComboBox>(&autoLogos, 1111)->setCurrentIndex(1);
    QComboBox* bottomKey = Find<QComboBox>(&autoLogos, 1113);
    bottomKey->setCurrentIndex(bottomKey->findData("02"));
    Find<QComboBox>(&autoLogos, 1114)->setCurrentIndex(2);
    QPushButton* set = Find<QPushButton>(&autoLogos, 1116);
    // The first set writes the settings; the second, identical set writes nothing and reports
    // that.
    set->click();
    EXPECT_EQ(autoLogos.CurrentText(), "当前: 顶部 01 居中；底部 02 右");
    EXPECT_EQ(sheet.StatusText(), "已设置自动logo（2 次NV写入）");
    set->click();
    EXPECT_EQ(sheet.StatusText(), "自动logo已是此设置，未写入");
    sheet.Tabs()->setCurrentIndex(2);
    // Two test prints from the preview page produce receipts 0001 and 0002, both carrying the
    // automatic logos.
    for (int i = 0; i < 2; ++i)
        Find<QPushButton>(sheet.PreviewPage(), 1095)->click();
    // Deleting the top logo's key says so in the question, before anything goes.
    sheet.Tabs()->setCurrentIndex(4);
    print.List()->clearSelection();
    print.List()->topLevelItem(0)->setSelected(true);
    const std::size_t before = op.Shown().size();
    // The delete question is answered Cancel, so nothing is sent to the printer.
    op.AnswerNext(Answer::Cancel);
    Find<QPushButton>(&print, 1066)->click();
    const auto shown = op.Shown();
    ASSERT_EQ(shown.size(), before + 1) << "only the question, nothing done";
    EXPECT_EQ(shown.back().kind, MessageKind::Question);
    // rfind with position 0 tests that the question starts with this text.
    EXPECT_EQ(
        shown.back().text.rfind("NV图形 01 是每张小票顶部的logo：先取消该自动logo，再删除\n", 0),
        0u)
        << shown.back().text;
    app.ShutDown();
    ASSERT_TRUE(test::VirtualPrinterProcess::WaitForFile(dir.File("out/receipt-0002.png")));
    const QImage second(QString::fromStdString(dir.File("out/receipt-0002.png")));
    // Ink of the receipt's first and last inked rows: the top logo centred, the bottom right.
    const auto inkOfRow = [&second](int y) {
        int left = -1, right = -1;
        for (int x = 0; x < second.width(); ++x) {
            if (qGray(second.pixel(x, y)) < 128) {
                right = x;
                left = left < 0 ? x : left;
            }
        }
        return std::pair{left, right};
    };
    // Scans down from the top and up from the bottom for the first and last rows with any ink.
    int first = 0, last = second.height() - 1;
    while (first < last && inkOfRow(first).first < 0)
        ++first;
    while (last > first && inkOfRow(last).first < 0)
        --last;
    // A 32-dot logo centred on 576 dots spans (576 - 32) / 2 = 272 to 303.
    EXPECT_EQ(inkOfRow(first), (std::pair{(576 - 32) / 2, (576 + 32) / 2 - 1}));
    // The bottom logo, set right, spans 560 to 575, and its dark left half is 560 to 567.
    EXPECT_EQ(inkOfRow(last), (std::pair{576 - 16, 576 - 9}));
}

TEST_F(WholePath, EnterPressesThePagesButtonAndAFailureShowsOnTheStatusLine) {
    // Started without connecting, so each page's button must refuse with its own message.
    CStampaApp app;
    ASSERT_TRUE(app.Start());
    CMainSheet& sheet = *app.Sheet();
    sheet.show();
    // Sends Return to the sheet itself; it must press the current page's button.
    const auto enter = [&sheet] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&sheet, &key);
    };
    sheet.Tabs()->setCurrentIndex(3);
    enter();
    sheet.Tabs()->setCurrentIndex(4);
    enter();
    EXPECT_EQ(op.Texts(), (std::vector<std::string>{"请先在 \"配置\" 页 中配置正确的端口!",
                                                    "请先设置通讯端口!"}))
        << "下    载, then 打   印";
    // A serial port with nothing behind it.
    sheet.Tabs()->setCurrentIndex(0);
    // Chooses a serial port with no device behind it; pressing OK must fail and leave no link
    // open.
    Find<QRadioButton>(sheet.ConfigPage(), 1004)->click();
    Find<QComboBox>(sheet.ConfigPage(), 1006)->setCurrentText("COM8");
    Find<QPushButton>(sheet.ConfigPage(), 1)->click();
    EXPECT_EQ(sheet.StatusText(), "通讯失败");
    EXPECT_EQ(sheet.ConnectionText(), "") << "no link open";
    // A long result is shown whole on its own lines, the window keeping its
    // size; the results before it stay readable above it.
    const int width = sheet.width();
    // A two-line result with a 400-character second line, far wider than the window.
    const std::string longText = "已下载 8 个位图到 FLASH（77 K Bytes）\n" + std::string(400, 'x');
    ReportOutcome(app.CurrentSession().channel, longText);
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.width(), width);
    EXPECT_EQ(sheet.StatusText().toStdString(), longText);
    // The results area is found by its object name.
    const auto* results = sheet.findChild<QPlainTextEdit*>("status");
    ASSERT_NE(results, nullptr);
    const std::string log = results->toPlainText().toStdString();
    EXPECT_NE(log.find(longText), std::string::npos) << log;
    // The earlier failure must come before the new result in the kept text.
    EXPECT_LT(log.find("通讯失败"), log.find(longText)) << "the earlier result is kept";
    // The results area spans at least nine tenths of the window's width.
    EXPECT_GE(results->width(), sheet.width() * 9 / 10) << "a line of its own";
    app.ShutDown();
}

// A job whose link failed leaves the link lost: the status line says so, and
// the next job asks once whether to connect again with the same settings.
TEST_F(WholePath, ALostLinkIsShownAsLostAndTheNextJobOffersToReconnect) {
    // This printer process drops the link after 3000 bytes.
    StartPrinter({"--drop-after", "3000"});
    // A 512x400 one-bit picture is 25600 bytes of dots, well past the 3000 at which the link
    // drops.
    test::WriteFileBytes(dir.File("big.bmp"),
                         test::Bmp1(512, 400, [](int x, int y) { return (x + y) % 3 == 0; }));
    test::WriteFileBytes(dir.File("small.bmp"),
                         test::Bmp1(16, 8, [](int x, int) { return x < 4; }));
    CStampaApp app;
    StartAndConnect(app);
    Session& session = app.CurrentSession();
    PickLogos(session, {dir.File("big.bmp"), dir.File("small.bmp")});
    // Test-printing entry 0, the big logo, fails when the link drops.
    EXPECT_FALSE(TestPrintPreviewLogo(session, 0, 1, 0, 0, false)) << "dropped after 3000 bytes";
    QCoreApplication::processEvents();
    // The link line now starts with the lost-link text and the model.
    EXPECT_EQ(app.Sheet()->ConnectionText().toStdString().rfind("连接已断开: RP-820, ", 0), 0u)
        << app.Sheet()->ConnectionText().toStdString();
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));  // the device comes back

    // The first answer declines to reconnect, so the job fails after the question is shown.
    op.AnswerNext(Answer::Cancel);
    EXPECT_FALSE(TestPrintPreviewLogo(session, 1, 1, 0, 0, false));
    EXPECT_EQ(op.Texts().back(), "与打印机的连接已断开。\n用相同的设置重新连接吗？");
    // Answering OK reconnects with the same settings and the small logo prints.
    op.AnswerNext(Answer::Ok);
    EXPECT_TRUE(TestPrintPreviewLogo(session, 1, 1, 0, 0, false)) << "connected again";
    QCoreApplication::processEvents();
    EXPECT_EQ(app.Sheet()->ConnectionText().toStdString().rfind("已连接: RP-820, ", 0), 0u)
        << app.Sheet()->ConnectionText().toStdString();
    EXPECT_EQ(app.Sheet()->StatusText(), "已试打印 small.bmp");
    app.ShutDown();
}

// Enter from every control of the download and print pages but their push
// buttons presses the page's button, once, whatever the desktop's theme
// lets a focused control do with the key.
TEST_F(WholePath, EnterFromEveryControlOfThePagePressesItsButton) {
    CStampaApp app;
    ASSERT_TRUE(app.Start());
    CMainSheet& sheet = *app.Sheet();
    sheet.show();
    // The sheet must be the active window for setFocus below to move the focus.
    QApplication::setActiveWindow(&sheet);
    struct PageCase {
        int tab;
        QWidget* page;
        const char* refusal;  // what the page's button says with no link
    };
    for (const PageCase& c :
         {PageCase{3, sheet.DownloadPage(), "请先在 \"配置\" 页 中配置正确的端口!"},
          PageCase{4, sheet.PrintPage(), "请先设置通讯端口!"}}) {
        sheet.Tabs()->setCurrentIndex(c.tab);
        for (QWidget* control : c.page->findChildren<QWidget*>()) {
            // Skips controls that take no focus, push buttons, hidden controls, and widgets nested
            // inside other controls.
            if (control->focusPolicy() == Qt::NoFocus || qobject_cast<QPushButton*>(control) ||
                !control->isVisibleTo(c.page) || control->parentWidget() != c.page)
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            // Cleared each round so that each control must produce exactly one refusal.
            op.Clear();
            control->setFocus(Qt::TabFocusReason);
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // Sent to whichever widget holds the focus, which may be an inner part of the control.
            QApplication::sendEvent(QApplication::focusWidget(), &key);
            EXPECT_EQ(op.Texts(), std::vector<std::string>{c.refusal});
        }
    }
    app.ShutDown();
}

TEST_F(WholePath, WhatThePrinterAnswersShowsOnThePages) {
    // The printer holds NV graphics 01 and A1 (another tool's); the model's NV
    // list knows 01 and 02.
    const std::vector<unsigned char> defineTwo = {
        0x1D, 0x28, 0x4C, 12, 0, 0x30, 0x43, 0x30, '0', '1', 1, 8, 0, 1, 0, 0x31, 0xFF,
        0x1D, 0x28, 0x4C, 12, 0, 0x30, 0x43, 0x30, 'A', '1', 1, 8, 0, 1, 0, 0x31, 0xFF};
    // These bytes are fed to the virtual printer's decode mode, which leaves its printer state in
    // the state folder.
    test::WriteFileBytes(dir.File("nv.bin"), defineTwo);
    const std::string decode = std::string(STAMPA_VPRINTER) + " decode " + dir.File("nv.bin") +
                               " --state " + dir.File("state") + " --out " + dir.File("decoded") +
                               " > /dev/null 2>&1";
    // The decode must succeed before a printer is started on that state.
    ASSERT_EQ(std::system(decode.c_str()), 0);
    // The printer starts with that state, reports paper near end and cover open, and has 4000
    // bytes of NV space.
    StartPrinter({"--state", dir.File("state"), "--paper-near-end", "--cover-open", "--nv-capacity",
                  "4000"});
    // Saves an NV list for RP-820 with x.bmp and y.bmp, as an earlier run would have left it.
    LogoStore known;  // what an earlier run stored
    known.StartDirectory = dir.Path().string();
    known.PrinterModel = "RP-820";
    known.NvLogos.Append(0, "x.bmp", "/x.bmp", "", 8, 8, 1, 1);
    known.NvLogos.Append(1, "y.bmp", "/y.bmp", "", 8, 8, 1, 2);
    ASSERT_TRUE(SaveNvList(known).ok);

    CStampaApp app;
    StartAndConnect(app);
    CConfigPage& config = *app.Sheet()->ConfigPage();
    ASSERT_TRUE(Find<QPushButton>(&config, 1093)->isEnabled()) << "a USB link can read";
    Find<QPushButton>(&config, 1093)->click();
    // Reading the status shows both conditions the printer was started with.
    EXPECT_EQ(config.StatusLine(), "打印机状态 (QZUSB-0): 纸将尽、上盖打开");
    Find<QRadioButton>(&config, 1004)->click();
    EXPECT_EQ(config.StatusLine(), "") << "another link chosen: the old answer goes";

    app.Sheet()->Tabs()->setCurrentIndex(3);
    Find<QRadioButton>(app.Sheet()->DownloadPage(), 1046)->click();
    // The free space is read from the printer, whose capacity was set to 4000 at startup.
    EXPECT_EQ(app.Sheet()->DownloadPage()->SizeText(), "剩余 3998 / 共 4000 字节");
    EXPECT_TRUE(Find<QLabel>(app.Sheet()->DownloadPage(), 1022)->isVisibleTo(app.Sheet()))
        << "the capacity line is shown under the count";

    app.Sheet()->Tabs()->setCurrentIndex(4);
    CPrintPage& print = *app.Sheet()->PrintPage();
    Find<QRadioButton>(&print, 1049)->click();
    // Keys come from what the printer holds: 1 and A1, not the stored list's 01 and 02.
    EXPECT_EQ(Column(print.List(), 0), (QStringList{"1", "A1"}));
    // A key the stored list knows shows its name; a key it does not know shows a question mark.
    EXPECT_EQ(Column(print.List(), 1), (QStringList{"x.bmp", "?"})) << "y.bmp is not there";
    app.ShutDown();
}

}  // namespace
}  // namespace stampa
