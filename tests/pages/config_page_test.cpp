// The configuration page and the program's start, offscreen, with the
// virtual printer on every link and the private cupsd for the driver link.
#include "pages/config_page.h"

#include "common/version.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/main_sheet.h"
#include "app/stampa_app.h"
#include "link/link_state.h"
#include "link/port.h"
#include "link/serial/serial_link.h"
#include "logos/logo_store.h"
#include "logos/stored_list.h"
#include "pages/download_page.h"
#include "pages/printer_search_dialog.h"
#include "support/fifo_reader.h"
#include "support/free_port.h"
#include "support/page_helpers.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "support/test_helpers.h"
#include "support/vprinter_process.h"
#include "transfer/session.h"
#include "workflows/startup.h"

namespace stampa {
namespace {

using test::Find;
using test::RecordingOperator;
using test::TempDir;
using test::VirtualPrinterProcess;

// Copies each entry's text in list order, so a test can compare a whole combo box with one
// QStringList. An empty combo gives an empty list.
QStringList Items(QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Each test gets a fresh temporary folder, which SetUp makes the current one. Environment
// variables point the USB device folder, the config home and the parallel-port simulation file
// into that folder, so no test reaches a real device or the user's real configuration.
class ConfigPageTest : public ::testing::Test {
  protected:
    // The page is built over this session and writes the link and logo fields into it on OK, as
    // the tests check. Declaring the session first means it is constructed before page and
    // destroyed after it.
    Session session;
    void SetUp() override {
        // Kept so that TearDown can put the working directory back before the temporary folder is
        // removed.
        saved = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        // Points the logo side of the session at the temporary folder. The tests that save a
        // model's list later look for files such as RP-820 there.
        session.logos.StartDirectory = dir.Path().string();
        // FIFOs created in this folder (lp0, lp2) act as the USB devices: with none present the
        // USB radio button stays disabled, and with lp0 and lp2 the list shows QZUSB-0 and
        // QZUSB-2.
        setenv("QZUSB_DEVICE_DIR", dir.Path().c_str(), 1);
        // The serial tests start the virtual printer on config/stampa/ports/com1 under this
        // folder, and the page opens that path as COM1.
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        setenv("DLPORTIO_SIM", dir.File("lpt.sim").c_str(), 1);
        // The ports folder must exist before a virtual printer is started on a serial endpoint
        // inside it.
        std::filesystem::create_directories(dir.File("config/stampa/ports"));
        // A fatal failure here skips the test body, but gtest still runs TearDown, which unbinds
        // the libraries and restores the working directory.
        ASSERT_TRUE(BindRuntimeLibraries());
        // Shortens how long a serial read waits for a status answer, so the silent-printer test
        // fails after about 300 ms.
        session.link.timings.serial.statusWait = std::chrono::milliseconds(300);
    }
    // Closes any port the page opened before the libraries are unbound. Restoring the working
    // directory here, while the folder still exists, keeps later tests from starting inside a
    // deleted path.
    void TearDown() override {
        PortClose(session.link.PortHandle);
        UnbindRuntimeLibraries();
        std::filesystem::current_path(saved);
        for (const char* v : {"QZUSB_DEVICE_DIR", "XDG_CONFIG_HOME", "DLPORTIO_SIM"})
            unsetenv(v);
    }
    // Waits until the virtual printer's capture file holds at least atLeast bytes and returns all
    // of them. Each caller passes the length of the byte sequence it expects.
    std::vector<unsigned char> Captured(std::size_t atLeast) {
        return test::FileBytesOnceAtLeast(dir.File("capture"), atLeast);
    }
    // Adds the output and capture paths, so every virtual printer writes into the temporary
    // folder. A printer that fails to start is reported with its output but not aborted, and the
    // returned pointer keeps the process alive for the rest of the test.
    std::unique_ptr<VirtualPrinterProcess> Printer(std::vector<std::string> link) {
        link.insert(link.end(), {"--out", dir.File("out"), "--capture", dir.File("capture")});
        auto p = std::make_unique<VirtualPrinterProcess>(link);
        EXPECT_TRUE(p->Ready()) << p->Output();
        return p;
    }
    // Uses click() rather than setChecked(), so the button emits clicked the same way a user's
    // click does.
    void Click(int id) { Find<QRadioButton>(&page, id)->click(); }
    // Button id 1 is the OK button the network-address test checks for enabled state and tooltip.
    void Ok() { Find<QPushButton>(&page, 1)->click(); }

    TempDir dir;
    std::filesystem::path saved;
    RecordingOperator op;
    // Built last, after the session it is bound to and after op, which records the messages the
    // page shows.
    CConfigPage page{session};
};

// With no Stampa.ini the page falls back to a single RP-820 model on COM1 with the serial radio
// checked. The USB radio is disabled because the device folder holds no FIFO.
TEST_F(ConfigPageTest, WithoutAConfigurationFileOneModelAndCom1) {
    page.Initialize();
    QComboBox* models = Find<QComboBox>(&page, 1003);
    EXPECT_EQ(Items(models), QStringList{"RP-820"});
    EXPECT_EQ(models->currentText(), "RP-820");
    EXPECT_EQ(session.logos.PrinterModel, "RP-820");
    EXPECT_EQ(session.link.PortName, "COM1");
    EXPECT_TRUE(Find<QRadioButton>(&page, 1004)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(&page, 1014)->isEnabled()) << "no USB device present";
    EXPECT_TRUE(Find<QComboBox>(&page, 1006)->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(&page, 1008)->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(&page, 1009)->isVisible());
    EXPECT_EQ(Find<QComboBox>(&page, 1007)->currentText(), "9600");
    EXPECT_EQ(Find<QComboBox>(&page, 1041)->currentText(), "None");
    EXPECT_EQ(Find<QComboBox>(&page, 1042)->currentText(), "DTR/DSR");
}

TEST_F(ConfigPageTest, ModelsFromTheFileWithTheDefaultSelected) {
    // DefaultNumber is 1-based: DefaultNumber=2 picks Pos2, RP-820, which is combo index 1.
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=3\nDefaultNumber=2\n"
           "[Pos1]\nName=RP-810\n[Pos2]\nName=RP-820\n[Pos3]\nName=RP-900\n";
    page.Initialize();
    QComboBox* models = Find<QComboBox>(&page, 1003);
    EXPECT_EQ(Items(models), (QStringList{"RP-810", "RP-820", "RP-900"}));
    EXPECT_EQ(models->currentIndex(), 1);
    // RP-810 has no USB link, and no driver link once confirmed.
    test::FifoReader lp0(dir.File("lp0"));
    page.Initialize();
    EXPECT_TRUE(Find<QRadioButton>(&page, 1014)->isEnabled());
    models->setCurrentIndex(0);
    EXPECT_FALSE(Find<QRadioButton>(&page, 1014)->isEnabled());
    // Forces "no link", so OK can only fail. The last message shown must be the exclamation about
    // no valid port or driver being chosen.
    page.OnLinkButton(kNoLink);
    Ok();
    EXPECT_FALSE(Find<QRadioButton>(&page, 1012)->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(&page, 1013)->isEnabled());
    EXPECT_EQ(op.Shown().back(),
              (test::ShownMessage{MessageKind::Exclamation, "没有选择正确的通讯端口或驱动程序!"}));
}

// The family list beside the model shows each model's Family= and keeps a
// choice in that model's section at once; the session's model takes it.
TEST_F(ConfigPageTest, TheFamilyBesideTheModelIsTheModelsAndIsKept) {
    // Only Pos2 has a Family= line, so Pos1 shows the escpos entry in the family list.
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=2\n[Pos1]\nName=RP-820\n[Pos2]\nName=TSP650\nFamily=star-line\n";
    page.Initialize();
    QComboBox* models = Find<QComboBox>(&page, 1003);
    QComboBox* family = Find<QComboBox>(&page, 1097);
    EXPECT_EQ(Items(family), (QStringList{"escpos", "star-line"}));
    EXPECT_EQ(family->currentText(), "escpos");
    models->setCurrentIndex(1);
    EXPECT_EQ(family->currentText(), "star-line");
    models->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it itself to run the page's save path.
    family->setCurrentIndex(1);
    emit family->activated(1);
    // Read back in binary mode so the newlines compare exactly. The family must be written into
    // Pos1's own section, directly under its Name= line.
    std::ifstream file(dir.File("Stampa.ini"), std::ios::binary);
    const std::string ini{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_NE(ini.find("[Pos1]\nName=RP-820\nFamily=star-line\n"), std::string::npos) << ini;
    EXPECT_EQ(session.logos.Family, PrinterFamily::StarLine);
}

TEST_F(ConfigPageTest, AnUnknownProfileInTheConfigurationFileIsNamed) {
    // Three profiles are given. Only RP-900's TM-T88X and RP-850's RP-82O appear in the expected
    // message, so TM-T88V counts as known. Only RP-850 has Width=576, so RP-900's paper width is
    // left unchecked.
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=3\n[Pos1]\nName=RP-820\nProfile=TM-T88V\n"
           "[Pos2]\nName=RP-900\nProfile=TM-T88X\n[Pos3]\nName=RP-850\nProfile=RP-82O\n"
           "Width=576\n";
    page.Initialize();
    // Initialize itself shows nothing. The message arrives only once pending events are processed
    // on the next line.
    EXPECT_TRUE(op.Shown().empty()) << "said once the sheet is shown";
    QCoreApplication::processEvents();
    // Each model's width as the page shows it.
    EXPECT_EQ(op.Shown(),
              (std::vector<test::ShownMessage>{
                  {MessageKind::Exclamation,
                   "Stampa.ini 中的打印机配置文件未知：RP-900: TM-T88X、RP-850: RP-82O。\n"
                   "RP-900：纸宽未知，不作检查\nRP-850：按纸宽 576 点检查"}}));
}

TEST_F(ConfigPageTest, UsbListShowsThePresentDevicesAndOkOpensTheChosenOne) {
    test::FifoReader lp0(dir.File("lp0"));
    test::FifoReader lp2(dir.File("lp2"));
    page.Initialize();
    Click(1014);
    QComboBox* usb = Find<QComboBox>(&page, 1015);
    // The USB entries are named from the FIFOs present: lp0 and lp2 become QZUSB-0 and QZUSB-2,
    // with no entry for a missing lp1.
    EXPECT_EQ(Items(usb), (QStringList{"QZUSB-0", "QZUSB-2"}));
    usb->setCurrentIndex(1);
    EXPECT_EQ(session.link.PortKind, kSerialLink) << "the session's link changes with OK only";
    Ok();
    EXPECT_EQ(session.link.PortKind, kUsbLink);
    EXPECT_TRUE(session.link.PortConfigured);
    EXPECT_EQ(session.link.PortName, "QZUSB-2");
    // The link test, then who the printer is: a device that does not answer is asked once.
    EXPECT_EQ(lp2.WaitFor(6), (std::vector<unsigned char>{0x0A, 0x1B, 0x40, 0x1D, 0x49, 66}));
    EXPECT_TRUE(lp0.Received().empty());
}

// Stampa.ini is read from the folder the program started in: after a pick
// from another folder (the file dialog makes it the current one), a model's
// Profile= and Cutter= still hold when the page connects.
TEST_F(ConfigPageTest, TheConfigurationIsReadFromTheStartFolderAfterAPickElsewhere) {
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=1\n[Pos1]\nName=Counter\nProfile=TM-T88V\nCutter=no\n";
    std::filesystem::create_directories(dir.File("pictures"));
    // A second Stampa.ini with a different model sits in the pictures folder. Reading it after the
    // working directory changes would turn the model into Other and lose Counter's profile and
    // cutter settings.
    std::ofstream(dir.File("pictures/Stampa.ini")) << "[Common]\nNumber=1\n[Pos1]\nName=Other\n";
    // A USB device must exist, or clicking the USB radio would not choose a link.
    test::FifoReader lp0(dir.File("lp0"));
    page.Initialize();
    std::filesystem::current_path(dir.File("pictures"));
    Click(1014);
    Ok();
    ASSERT_TRUE(session.link.PortConfigured);
    EXPECT_EQ(session.logos.PrinterModel, "Counter");
    // 512 dots comes from the TM-T88V profile named in the start folder's file. The pictures file
    // names no profile at all.
    EXPECT_EQ(session.logos.PaperDots, 512) << "the TM-T88V profile's paper";
    EXPECT_FALSE(session.logos.PrinterCuts) << "Cutter=no";
}

TEST_F(ConfigPageTest, ALinkTheModelDoesNotOfferIsNeitherCheckedNorChosen) {
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=2\nDefaultNumber=2\n[Pos1]\nName=RP-810\n[Pos2]\nName=RP-820\n";
    test::FifoReader lp0(dir.File("lp0"));
    page.Initialize();
    // DefaultNumber=2 starts on RP-820, which offers USB. Moving to RP-810 must both uncheck and
    // disable the radio and fall back to the serial one.
    Click(1014);  // USB, on RP-820
    ASSERT_EQ(page.ChosenLink(), kUsbLink);
    Find<QComboBox>(&page, 1003)->setCurrentIndex(0);  // RP-810: no USB
    QRadioButton* usb = Find<QRadioButton>(&page, 1014);
    EXPECT_FALSE(usb->isChecked());
    EXPECT_FALSE(usb->isEnabled());
    EXPECT_FALSE(usb->toolTip().isEmpty()) << "says why";
    EXPECT_EQ(page.ChosenLink(), kSerialLink);
    EXPECT_TRUE(Find<QRadioButton>(&page, 1004)->isChecked());
}

TEST_F(ConfigPageTest, NoUsbDeviceMeansNoLink) {
    page.Initialize();
    // Asking for USB with no device present leaves no link chosen and shows nothing. The message
    // comes only when OK is pressed.
    page.OnLinkButton(kUsbLink);
    EXPECT_EQ(page.ChosenLink(), kNoLink);
    EXPECT_TRUE(op.Shown().empty()) << "no message for USB";
    Ok();
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"没有选择正确的通讯端口或驱动程序!"});
    EXPECT_FALSE(session.link.PortConfigured);
}

TEST_F(ConfigPageTest, OkOnTheSerialLinkSendsTheLinkTestThenAsksWhoThePrinterIs) {
    // The virtual printer listens on the serial endpoint the page opens as COM1.
    auto printer = Printer({"--serial", dir.File("config/stampa/ports/com1")});
    page.Initialize();
    Ok();
    ASSERT_TRUE(session.link.PortConfigured) << (op.Texts().empty() ? "" : op.Texts().back());
    EXPECT_EQ(session.link.PortName, "COM1");
    // 19 bytes: the link test followed by the identification queries whose answers fill the status
    // line checked below.
    EXPECT_EQ(Captured(19),
              (std::vector<unsigned char>{0x1D, 0x72, 0x01, 0x0A, 0x1D, 0x49, 66, 0x1D, 0x49, 67,
                                          0x1D, 0x49, 65, 0x1D, 0x49, 68, 0x1D, 0x49, 1}));
    EXPECT_EQ(page.StatusLine(), "打印机: Stampa Virtual Printer, 固件 1.00");
}

TEST_F(ConfigPageTest, SilentSerialPrinterFailsWithTheConnectionMessage) {
    // With --no-status the printer never answers, so the link test times out after the shortened
    // wait set in SetUp.
    auto printer = Printer({"--serial", dir.File("config/stampa/ports/com1"), "--no-status"});
    page.Initialize();
    // Set beforehand so the test also shows that a failed OK clears an earlier configured state
    // and closes the handle.
    session.link.PortConfigured = true;
    Ok();
    EXPECT_EQ(op.Shown().back(),
              (test::ShownMessage{MessageKind::Exclamation,
                                  "通讯失败.请检查打印机是否与通讯端口正确连接。"}));
    ASSERT_EQ(op.Details().size(), 1u) << "why, under the message";
    EXPECT_EQ(op.Details()[0], dir.File("config/stampa/ports/com1") +
                                   "：连接测试失败 — 打印机没有应答：请检查电缆、电源和线路设置");
    EXPECT_FALSE(session.link.PortConfigured);
    EXPECT_EQ(session.link.PortHandle, kNoHandle);
    EXPECT_TRUE(Find<QPushButton>(&page, 1)->isEnabled());
}

TEST_F(ConfigPageTest, OkOnTheParallelLinkSendsLineFeedThenInitialize) {
    // The parallel link goes through the simulation file named by DLPORTIO_SIM in SetUp.
    auto printer = Printer({"--lpt-sim", dir.File("lpt.sim")});
    page.Initialize();
    Click(1005);
    Ok();
    ASSERT_TRUE(session.link.PortConfigured);
    EXPECT_EQ(session.link.PortName, "LPT1");
    // Only three bytes are captured: with no way to read back, no identification queries follow.
    EXPECT_EQ(Captured(3), (std::vector<unsigned char>{0x0A, 0x1B, 0x40})) << "it cannot read";
}

TEST_F(ConfigPageTest, NetworkLinkFromTheConfigurationFileEvenForAModelWithoutUsb) {
    auto printer = Printer({"--tcp", "127.0.0.1:0"});
    const std::string port = std::to_string(
        std::atoi(printer->Output().c_str() + printer->Output().find("tcp: 127.0.0.1:") + 15));
    // RP-810 offers no USB, but the network link from the [Network] section is still available to
    // it.
    std::ofstream(dir.File("Stampa.ini")) << "[Common]\nNumber=1\n[Pos1]\nName=RP-810\n"
                                          << "[Network]\nHost=127.0.0.1\nPort=" << port << "\n";
    page.Initialize();
    auto* host = Find<QLineEdit>(&page, 1091);
    EXPECT_EQ(host->text(), "127.0.0.1");
    EXPECT_FALSE(host->isEnabled()) << "only with the network link chosen";
    Click(1090);
    EXPECT_TRUE(host->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(&page, 1006)->isEnabled());
    Ok();
    ASSERT_TRUE(session.link.PortConfigured) << (op.Texts().empty() ? "" : op.Texts().back());
    EXPECT_EQ(session.link.PortName, "127.0.0.1:" + port);
    EXPECT_EQ(Captured(18),
              (std::vector<unsigned char>{0x0A, 0x1B, 0x40, 0x1D, 0x49, 66, 0x1D, 0x49, 67, 0x1D,
                                          0x49, 65, 0x1D, 0x49, 68, 0x1D, 0x49, 1}));

    // Nobody at the address: the usual failure, and no link stays open.
    Find<QLineEdit>(&page, 1092)->setText("1");
    Ok();
    EXPECT_EQ(op.Texts().back(), "通讯失败.请检查打印机是否与通讯端口正确连接。");
    EXPECT_FALSE(session.link.PortConfigured);
    EXPECT_EQ(session.link.PortHandle, kNoHandle);
}

TEST_F(ConfigPageTest, OkWaitsForAnAddressWithoutBlanksAndAPortOfOneTo65535) {
    page.Initialize();
    auto* host = Find<QLineEdit>(&page, 1091);
    auto* port = Find<QLineEdit>(&page, 1092);
    QPushButton* ok = Find<QPushButton>(&page, 1);
    Click(1090);
    EXPECT_FALSE(ok->isEnabled()) << "no address yet";
    EXPECT_EQ(ok->toolTip(), "请填写IP地址和端口（1–65535）。");
    // The host field takes no blanks: the whole insertion is refused and the field stays empty. An
    // address without blanks then enables OK.
    host->insert("print er");
    EXPECT_EQ(host->text(), "") << "blanks cannot be typed";
    host->insert("printer.local");
    EXPECT_TRUE(ok->isEnabled());
    // The port must lie in 1 to 65535, so 0, 65536 and an empty field each disable OK.
    for (const char* bad : {"0", "65536", ""}) {
        port->setText(bad);
        EXPECT_FALSE(ok->isEnabled()) << bad;
    }
    port->setText("65535");
    EXPECT_TRUE(ok->isEnabled());
    host->clear();
    // Switching back to serial enables OK even with the host field emptied.
    Click(1004);
    EXPECT_TRUE(ok->isEnabled()) << "the serial link needs no address";
}

TEST_F(ConfigPageTest, TheLastOkChoiceIsPreselectedAtTheNextStartAndNothingConnects) {
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=2\n[Pos1]\nName=RP-820\n[Pos2]\nName=RP-900\n";
    // Sends QSettings into the temporary folder. Remembered choices are then read and written
    // there rather than in the user's own settings, and only while the organization name is set.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(dir.File("settings")));
    QCoreApplication::setOrganizationName("Stampa");
    page.Initialize();
    Find<QComboBox>(&page, 1003)->setCurrentText("RP-900");
    Find<QComboBox>(&page, 1007)->setCurrentText("19200");
    Click(1090);
    Find<QLineEdit>(&page, 1091)->setText("127.0.0.1");
    // Port 1 has no listener, so OK fails, yet the choices made are still remembered for the next
    // start.
    Find<QLineEdit>(&page, 1092)->setText("1");  // nobody there: OK fails, the choice stays
    Ok();
    EXPECT_FALSE(session.link.PortConfigured);

    // A fresh session and page stand for the next start of the program. They read back the model,
    // baud rate, network link, address and port.
    Session next;
    CConfigPage again{next};
    again.Initialize();
    QCoreApplication::setOrganizationName({});
    EXPECT_EQ(Find<QComboBox>(&again, 1003)->currentText(), "RP-900");
    EXPECT_EQ(Find<QComboBox>(&again, 1007)->currentText(), "19200");
    EXPECT_TRUE(Find<QRadioButton>(&again, 1090)->isChecked());
    EXPECT_EQ(again.ChosenLink(), kNetworkLink);
    EXPECT_EQ(Find<QLineEdit>(&again, 1091)->text(), "127.0.0.1");
    EXPECT_EQ(Find<QLineEdit>(&again, 1092)->text(), "1");
    EXPECT_FALSE(next.link.PortConfigured) << "nothing connects by itself";
    EXPECT_EQ(next.link.PortHandle, kNoHandle);

    // What Stampa.ini names wins over what was remembered; the rest is remembered.
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=2\n[Pos1]\nName=RP-820\n[Pos2]\nName=RP-900\n"
           "[Network]\nPort=9101\n";
    QCoreApplication::setOrganizationName("Stampa");
    Session third;
    CConfigPage once{third};
    once.Initialize();
    QCoreApplication::setOrganizationName({});
    EXPECT_EQ(Find<QLineEdit>(&once, 1092)->text(), "9101") << "Stampa.ini's port";
    EXPECT_EQ(Find<QLineEdit>(&once, 1091)->text(), "127.0.0.1") << "no Host= in Stampa.ini";
    EXPECT_EQ(Find<QComboBox>(&once, 1007)->currentText(), "19200");
}

TEST_F(ConfigPageTest, ANewConnectionSavesTheOldModelsListAndLoadsTheNewOnes) {
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=2\n[Pos1]\nName=RP-820\n[Pos2]\nName=RP-900\n";
    test::FifoReader lp0(dir.File("lp0"));
    page.Initialize();
    // Three logos under RP-820, plus a stale stored entry and both download flags set. The switch
    // to RP-900 must save RP-820's list and replace the stored list with RP-900's, which is empty
    // because no file exists for it yet.
    session.logos.FlashLogos.Append(0, "a.bmp", "/a.bmp", "/a.bmp", 32, 8, 8, 0);
    session.logos.FlashLogos.Append(1, "b.bmp", "/b.bmp", "/b.bmp", 32, 8, 8, 0);
    session.logos.FlashLogos.Append(2, "c.bmp", "/c.bmp", "/c.bmp", 32, 8, 8, 0);
    session.FlashDownloaded = true;
    session.RamDownloaded = true;
    session.logos.StoredFlashLogos.Append(0, "stale.bmp", "/s", "/s", 0, 0, 0, 0);
    Find<QComboBox>(&page, 1003)->setCurrentIndex(1);
    Click(1014);
    Ok();
    ASSERT_TRUE(session.link.PortConfigured);
    EXPECT_EQ(session.logos.PrinterModel, "RP-900");
    EXPECT_TRUE(std::filesystem::exists(dir.File("RP-820"))) << "saved under the old model";
    EXPECT_FALSE(std::filesystem::exists(dir.File("RP-900")));
    EXPECT_EQ(session.logos.StoredFlashLogos.Length(), 0) << "RP-900 has no file yet";
    EXPECT_TRUE(session.logos.StoredListLoaded);
    EXPECT_FALSE(session.FlashDownloaded);
    EXPECT_FALSE(session.RamDownloaded);
    // Back to RP-820: its three logos come back.
    Find<QComboBox>(&page, 1003)->setCurrentIndex(0);
    Ok();
    EXPECT_EQ(session.logos.StoredFlashLogos.Count(), 3);
    EXPECT_EQ(session.logos.StoredFlashLogos.GetName(2), "c.bmp");
}

TEST_F(ConfigPageTest, DriverListHoldsTheQualifyingQueuesAndOkUsesTwoDocuments) {
    const char* server = std::getenv("CUPS_SERVER");
    ASSERT_NE(server, nullptr) << "runs under the cups test fixture";
    // The CUPS test fixture's capture file sits in the same folder as the server named by
    // CUPS_SERVER.
    const std::string capture =
        std::filesystem::path(server).parent_path().string() + "/capture.bin";
    // Returns 0 while the capture file does not yet exist.
    auto size = [&] {
        return std::filesystem::exists(capture) ? std::filesystem::file_size(capture) : 0;
    };
    page.Initialize();
    EXPECT_TRUE(Find<QRadioButton>(&page, 1012)->isEnabled());
    Click(1012);
    QComboBox* drivers = Find<QComboBox>(&page, 1013);
    // Both qualifying queues are listed in order and the first is preselected. That first queue
    // rejects documents, so the first OK fails without a message.
    EXPECT_EQ(Items(drivers), (QStringList{"RP-820_Rejecting", "RP-820_Test"}))
        << "Office_Laser does not qualify";
    EXPECT_EQ(drivers->currentIndex(), 0);
    Ok();  // the rejecting queue refuses the document: no message, no link
    EXPECT_FALSE(session.link.PortConfigured);
    EXPECT_TRUE(op.Shown().empty());
    // Only bytes captured after this point belong to the second OK.
    const auto before = size();
    drivers->setCurrentIndex(1);
    Ok();
    ASSERT_TRUE(session.link.PortConfigured);
    EXPECT_EQ(session.link.PortName, "Driver");
    // Polls for up to 300 × 10 ms, about 3 s, until the three bytes arrive.
    for (int i = 0; i < 300 && size() < before + 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(capture, std::ios::binary);
    const std::vector<unsigned char> all{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    EXPECT_EQ(std::vector<unsigned char>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<unsigned char>{0x0A, 0x1B, 0x40}));
}

TEST_F(ConfigPageTest, NoQualifyingDriverIsSaidAndLeavesNoLink) {
    // No queue matches this base driver name, so the driver radio is disabled, with a tooltip
    // saying no print queue was found.
    std::ofstream(dir.File("Stampa.ini")) << "[Common]\nBaseDriverName=NoSuchMaker\n";
    page.Initialize();
    EXPECT_FALSE(Find<QRadioButton>(&page, 1012)->isEnabled());
    EXPECT_EQ(Find<QRadioButton>(&page, 1012)->toolTip(), "没有找到打印队列。")
        << "the test's spooler runs, without such a queue";
    // Choosing the driver link anyway shows a plain message and leaves no link chosen.
    page.OnLinkButton(kDriverLink);
    EXPECT_EQ(op.Shown(),
              (std::vector<test::ShownMessage>{{MessageKind::Plain, "找不到正确的打印机驱动!"}}));
    EXPECT_EQ(page.ChosenLink(), kNoLink);
}

TEST(StampaStart, AMissingLibraryEndsTheProgramWithTheLoadingMessage) {
    // Two failing cases: a pixmelt library that does not exist, and a USB library built without
    // one symbol. Each ends Run with 1 and one plain message, and no USB library is left bound
    // afterwards.
    for (const RuntimeLibraryFiles& files :
         {RuntimeLibraryFiles{"/nonexistent/libpixmelt.so", kUsbLibraryFile},
          RuntimeLibraryFiles{kPixmeltLibraryFile, QZUSB_WITHOUT_SETINTERFACE_LIBRARY}}) {
        RecordingOperator op;
        CStampaApp app(files);
        EXPECT_EQ(app.Run(), 1);
        EXPECT_EQ(op.Shown(), (std::vector<test::ShownMessage>{
                                  {MessageKind::Plain, "装载USB dll 或 pixmelt dll失败!"}}));
        EXPECT_FALSE(UsbLibraryBound());
    }
}

TEST(StampaStart, TheSheetHasItsCaptionTabsAndExitButton) {
    Session session;
    CMainSheet sheet{session};
    // The caption joins "Stampa V" and the version macro as adjacent string literals.
    EXPECT_EQ(sheet.windowTitle(), "Stampa V" STAMPA_VERSION);
    QStringList tabs;
    for (int i = 0; i < sheet.Tabs()->count(); ++i)
        tabs << sheet.Tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"配置", "选择", "预览", "下载", "打印"}));
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
    auto* exit = sheet.findChild<QPushButton*>("exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), "退  出");
    EXPECT_FALSE(sheet.windowIcon().isNull());
    // Closing during a download is refused.
    RecordingOperator op;
    // While a download is running, the exit button shows a message and leaves the sheet open. Once
    // DownloadIdle is true again, the same click hides the sheet.
    session.DownloadIdle = false;
    sheet.show();
    exit->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"位图正在下载!"});
    session.DownloadIdle = true;
    exit->click();
    EXPECT_FALSE(sheet.isVisible());
}

TEST(StampaStart, EscOnTheSheetTakesTheExitButtonsPath) {
    Session session;
    CMainSheet sheet{session};
    RecordingOperator op;
    session.DownloadIdle = false;
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    // Esc is sent to a radio button on tab 3, the download page, and must end up on the same
    // refuse-or-close path as the exit button.
    sheet.Tabs()->setCurrentIndex(3);
    QWidget* radio = Find<QRadioButton>(sheet.DownloadPage(), 1045);
    radio->setFocus();
    const auto esc = [radio] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(radio, &key);
    };
    esc();
    EXPECT_TRUE(sheet.isVisible()) << "refused while a download sends";
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"位图正在下载!"});
    session.DownloadIdle = true;
    esc();
    EXPECT_FALSE(sheet.isVisible());
}

TEST(StampaStart, ExitAfterAFlashDownloadWritesTheModelsFile) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("pictures"));
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Built with no runtime-library list, unlike the start test above.
    CStampaApp app;
    ASSERT_TRUE(app.Start());
    app.CurrentSession().logos.PrinterModel = "RP-820";
    app.CurrentSession().logos.FlashLogos.Append(0, "a.bmp", "/a.bmp", "/a.bmp", 32, 8, 8, 0);
    // FlashDownloaded was never set, so shutting down writes no model file even though a logo was
    // added.
    app.ShutDown();
    EXPECT_FALSE(std::filesystem::exists(dir.File("RP-820")))
        << "no FLASH download: nothing written";

    ASSERT_TRUE(app.Start());
    app.CurrentSession().logos.PrinterModel = "RP-820";
    app.CurrentSession().FlashDownloaded = true;
    // The file dialog makes the pictures' folder the working directory.
    std::filesystem::current_path(dir.File("pictures"));
    app.ShutDown();
    std::filesystem::current_path(saved);
    EXPECT_TRUE(std::filesystem::exists(dir.File("RP-820"))) << "in the folder it started from";
    EXPECT_FALSE(std::filesystem::exists(dir.File("pictures/RP-820")));
}

// "自动检测": a printer at 38400 baud with DTR/DSR is found by probing; the
// fields take its settings, and only OK connects.
TEST_F(ConfigPageTest, DetectFindsTheSerialPrintersRateAndHandshake) {
    auto printer = Printer({"--serial", dir.File("config/stampa/ports/com1"), "--serial-rate",
                            "38400", "--serial-flow", "dtr/dsr"});
    page.Initialize();
    // Starts from the wrong handshake, so detection has to change both combo boxes to the
    // printer's 38400 baud with DTR/DSR. The session takes these only on OK.
    Find<QComboBox>(&page, 1042)->setCurrentText("Xon/Xoff");
    Find<QPushButton>(&page, 1095)->click();
    EXPECT_EQ(Find<QComboBox>(&page, 1007)->currentText(), "38400");
    EXPECT_EQ(Find<QComboBox>(&page, 1042)->currentText(), "DTR/DSR");
    EXPECT_EQ(page.StatusLine(), "找到打印机：38400 波特，DTR/DSR（按确定连接）");
    EXPECT_FALSE(session.link.PortConfigured) << "nothing is taken before OK";
    Ok();
    EXPECT_TRUE(session.link.PortConfigured);
    EXPECT_EQ(session.link.PortBaudRate, 38400);
}

// "查找…" on loopback addresses given through the page's seam: the printer
// found fills the address and port, and its profile's model.
TEST_F(ConfigPageTest, FindFillsTheAddressPortAndModelOfAPrinterFound) {
    const int port = test::FreeLoopbackPort("127.0.0.5");
    auto printer = Printer({"--tcp", "127.0.0.5:" + std::to_string(port), "--profile", "TM-T88V"});
    std::ofstream(dir.File("Stampa.ini"))
        << "[Common]\nNumber=2\n[Pos1]\nName=RP-820\n[Pos2]\nName=Counter\nProfile=TM-T88V\n";
    page.Initialize();
    page.SetScanRanges([] { return std::vector<std::string>{"127.0.0.0/29"}; });
    Find<QLineEdit>(&page, 1092)->setText(QString::number(port));  // the port asked
    QString summary;
    // Replaces the dialog's interactive run: it starts the search, spins the event loop until it
    // ends, keeps the summary and accepts only when exactly one printer was found.
    page.SetSearchRunner([&summary](CPrinterSearchDialog& dialog) {
        dialog.OnSearch();
        while (dialog.Searching())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        summary = dialog.SummaryText();
        return dialog.Table()->topLevelItemCount() == 1 ? int{QDialog::Accepted}
                                                        : int{QDialog::Rejected};
    });
    Find<QPushButton>(&page, 1096)->click();
    EXPECT_EQ(summary, "找到 1 台打印机（共查 6 个地址）");
    EXPECT_EQ(Find<QLineEdit>(&page, 1091)->text(), "127.0.0.5");
    EXPECT_EQ(Find<QLineEdit>(&page, 1092)->text(), QString::number(port));
    // The found printer reports the TM-T88V profile, so the model becomes Counter, the entry whose
    // Profile= names it.
    EXPECT_EQ(Find<QComboBox>(&page, 1003)->currentText(), "Counter");
    EXPECT_TRUE(Find<QRadioButton>(&page, 1090)->isChecked());
    // On no network of its own, the search offers the usual shop networks and says so.
    CPrinterSearchDialog offline({}, 9100);
    EXPECT_EQ(Find<QLineEdit>(&offline, 1120)->text(), "192.168.0.0/24, 192.168.1.0/24");
    EXPECT_TRUE(offline.SummaryText().startsWith("本机不在局域网中"))
        << offline.SummaryText().toStdString();
}

}  // namespace
}  // namespace stampa
