// The download and print pages with in-process links: what they list, number
// and count, and the choices they keep.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>

#include "link/link_state.h"
#include "link/port.h"
#include "logos/logo_store.h"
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
#include "transfer/download_plan.h"
#include "transfer/session.h"
#include "workflows/download.h"
#include "workflows/startup.h"

namespace stampa {
namespace {

using test::Column;
using test::Find;
using test::RecordingOperator;
using test::TempDir;
// Fixture for the download and print page tests: each test gets a fresh Session, the Pick helper
// to fill the selected logos, and the recorder whose shown texts op.Texts() returns.
class PageListsTest : public ::testing::Test {
  protected:
    Session session;
    // Appends one selected logo per size, indexed from 0 and named l0.bmp, l1.bmp and so on, all 8
    // x 8 with the same paths. It leaves SelectedCount and SelectedBytes alone, so a test whose
    // page reads those sets them itself.
    void Pick(std::initializer_list<std::uint32_t> sizes) {
        int i = 0;
        for (std::uint32_t size : sizes) {
            session.logos.SelectedLogos.Append(i, "l" + std::to_string(i) + ".bmp", "/p", "/p",
                                               size, 8, 8, 0);
            ++i;
        }
        // Marked after the loop, so even an empty list of sizes counts as a pick made.
        session.logos.LogosPicked = true;
    }
    RecordingOperator op;
};

// With nothing picked, the page shows FLASH's limits of 255 logos and 127000 bytes. Each memory
// then numbers and sums the same three logos its own way: FLASH from 1, RAM from 0, and NV
// graphics by key from 1 with no byte limit.
TEST_F(PageListsTest, DownloadPageNumbersByMemoryAndSumsInKiloBytes) {
    CDownloadPage page{session};
    page.OnShow();
    EXPECT_EQ(page.CountText(), "0 / 255");
    EXPECT_EQ(page.SizeText(), "0 / 127000 字节");
    // Before any pick, only the count limit changes, to RAM's 8.
    page.OnMemory(kRamMemory);
    EXPECT_EQ(page.CountText(), "0 / 8");
    // 1000 + 1499 + 1 = 2500 bytes of logo data.
    Pick({1000, 1499, 1});
    page.OnMemory(kFlashMemory);
    EXPECT_EQ(Column(page.List(), 0), (QStringList{"1", "2", "3"}));
    // The bytes the capacity check counts (the logos and their framing), against its limit.
    EXPECT_EQ(page.SizeText(), "3015 / 127000 字节");
    Find<QRadioButton>(&page, 1044)->click();  // RAM renumbers at once
    EXPECT_EQ(Column(page.List(), 0), (QStringList{"0", "1", "2"}));
    // RAM frames the same three logos with 21 bytes (3021 - 2500) and has a limit of 12000.
    EXPECT_EQ(page.SizeText(), "3021 / 12000 字节");
    EXPECT_EQ(page.CountText(), "3 / 8");
    EXPECT_EQ(page.Memory(), kRamMemory);
    Find<QRadioButton>(&page, 1046)->click();  // NV graphics: numbered by key from 1
    EXPECT_EQ(Column(page.List(), 0), (QStringList{"1", "2", "3"}));
    // The raw 2500 bytes alone, with no limit after them.
    EXPECT_EQ(page.SizeText(), "2500 字节");
    EXPECT_EQ(page.CountText(), "3 / 99");
    // Resized and shown, so the header sections get real widths to measure.
    page.resize(800, 600);
    page.show();
    // Column 2 keeps the width SizeColumnWidth computes from the list's font, however wide the
    // page is.
    EXPECT_EQ(page.List()->header()->sectionSize(2), SizeColumnWidth(page.List()->fontMetrics()))
        << "大小 is not stretched";
    EXPECT_GE(page.List()->header()->sectionSize(2),
              page.List()->fontMetrics().horizontalAdvance("127000"))
        << "six digits fit";
    // The other columns take the rest, so the header ends at the viewport's edge.
    EXPECT_EQ(page.List()->header()->length(), page.List()->viewport()->width())
        << "the header spans the list";
}

// A pick the memory cannot take is said on the page before the button is pressed.
TEST_F(PageListsTest, APickTheMemoryCannotTakeDisablesTheButtonWithTheReason) {
    // 8000 + 7000 = 15000 bytes. This fits FLASH's 127000 but not RAM's 12000.
    Pick({8000, 7000});
    // Set by hand to match the pick, since Pick leaves the totals unset.
    session.logos.SelectedCount = 2;
    session.logos.SelectedBytes = 15000;
    CDownloadPage page{session};
    page.OnShow();  // FLASH takes them
    auto* button = Find<QPushButton>(&page, 1026);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(page.StatusText(), "下载进程");
    // In RAM the button is disabled, and one reason naming the 12000 limit is put in three places:
    // the button's tooltip, the status text and the size line (1022).
    page.OnMemory(kRamMemory);
    EXPECT_FALSE(button->isEnabled());
    const std::string reason = button->toolTip().toStdString();
    EXPECT_NE(reason.find("12000"), std::string::npos) << reason;
    EXPECT_EQ(page.StatusText().toStdString(), reason) << "said under the progress bar";
    EXPECT_EQ(Find<QLabel>(&page, 1022)->toolTip().toStdString(), reason) << "on the size line";
    // Nine small logos: RAM holds eight; the count line says so.
    session.logos.SelectedLogos.RemoveAll();
    // Nine logos of 10 bytes are 90 bytes, well inside RAM's 12000, so only the count of 9 against
    // 8 fails.
    Pick({10, 10, 10, 10, 10, 10, 10, 10, 10});
    session.logos.SelectedCount = 9;
    session.logos.SelectedBytes = 90;
    page.OnMemory(kRamMemory);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(Find<QLabel>(&page, 1023)->toolTip().isEmpty()) << "on the count line";
    // The size fits, so the size line carries no reason this time.
    EXPECT_TRUE(Find<QLabel>(&page, 1022)->toolTip().isEmpty());
    // FLASH takes the nine: the button comes back, its tooltip clears and the status returns to
    // its plain text.
    page.OnMemory(kFlashMemory);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->toolTip().isEmpty());
    EXPECT_EQ(page.StatusText(), "下载进程");
}

TEST_F(PageListsTest, DownloadTimeEstimateForASerialLink) {
    // 576 x 200 to FLASH: 14407 bytes of 10 bits, and each one-byte write.
    session.logos.SelectedLogos.Append(0, "wide.bmp", "/w", "/w", 14400, 576, 200, 0);
    session.logos.SelectedCount = 1;
    session.logos.LogosPicked = true;
    session.link.PortKind = kSerialLink;
    // 14407 bytes of 10 bits are 144070 bits. That is about 15.0 s at 9600 baud and 2.5 s at 57600
    // baud, shown as 15 and 3 seconds.
    const std::pair<int, const char*> cases[] = {{9600, "预计 15 秒"}, {57600, "预计 3 秒"}};
    CDownloadPage page{session};
    for (const auto& [baud, text] : cases) {
        session.link.PortBaudRate = baud;
        // OnShow works the estimate out again after each baud change.
        page.OnShow();
        EXPECT_EQ(page.EstimateText(), text) << baud;
    }
    // The open link is serial: the estimate reads the link itself, whatever
    // kind the session last tried.
    auto serial = test::ConnectFake(session.link, kSerialLink);
    session.link.PortKind = kUsbLink;
    page.OnShow();
    EXPECT_EQ(page.EstimateText(), "预计 3 秒");
    // Closes the fake link's handle before the session goes away.
    PortClose(session.link.PortHandle);
}

// The print page opens with all logos, FLASH and original size chosen. Its choices survive
// refreshes and memory switches, and its list and title follow the memory picked.
TEST_F(PageListsTest, PrintPageDefaultsAndChoices) {
    CPrintPage page{session};
    page.OnShow();
    EXPECT_TRUE(Find<QRadioButton>(&page, 1032)->isChecked()) << "全部";
    EXPECT_TRUE(Find<QRadioButton>(&page, 1048)->isChecked()) << "Flash";
    EXPECT_TRUE(Find<QRadioButton>(&page, 1053)->isChecked()) << "原始大小";
    EXPECT_FALSE(Find<QCheckBox>(&page, 1064)->isChecked());
    // The size group in tab order 1053, 1055, 1054, 1056 gives 0, 1, 2, 3.
    const int order[] = {1053, 1055, 1054, 1056};
    // Each click must set its mode at once, so the loop checks all four in turn.
    for (int mode = 0; mode < 4; ++mode) {
        Find<QRadioButton>(&page, order[mode])->click();
        EXPECT_EQ(page.ScalingMode(), mode);
    }
    // 1101 is the alignment box: it starts at Left, and index 2 gives Right.
    auto* align = Find<QComboBox>(&page, 1101);
    EXPECT_EQ(page.Align(), LogoAlign::Left);
    align->setCurrentIndex(2);
    EXPECT_EQ(page.Align(), LogoAlign::Right) << align->currentText().toStdString();
    // A stored FLASH logo with an empty second path, listed by RefreshFlashList and numbered from
    // 1.
    session.logos.StoredFlashLogos.Append(0, "s.bmp", "/s", "", 32, 8, 8, 0);
    page.RefreshFlashList();
    EXPECT_EQ(Column(page.List(), 0), QStringList{"1"});
    // The signal is emitted directly, the same as a click on row 0, and the page answers by
    // switching the range to part.
    emit page.List()->itemClicked(page.List()->topLevelItem(0), 0);
    EXPECT_EQ(page.Range(), kPrintPart);
    EXPECT_TRUE(Find<QRadioButton>(&page, 1029)->isChecked()) << "a click switches to 部分";
    // RAM logos kept from before a new connection are not listed.
    session.logos.RamLogos.Append(0, "r.bmp", "/r", "/r", 32, 8, 8, 0);
    // 1047 chooses RAM. The RAM list holds a logo, but RamDownloaded is still false, so none is
    // shown.
    Find<QRadioButton>(&page, 1047)->click();
    EXPECT_EQ(page.List()->topLevelItemCount(), 0);
    EXPECT_EQ(page.CountText(), "0 / 8");
    // Once RamDownloaded is set, the refresh lists the RAM logo, numbered from 0.
    session.RamDownloaded = true;
    page.RefreshRamList();
    EXPECT_EQ(Column(page.List(), 0), QStringList{"0"});
    EXPECT_EQ(page.Range(), kPrintPart) << "choices last";
    // The list's title names the memory listed.
    const auto titled = [&page](const char* title) {
        for (const QLabel* label : page.findChildren<QLabel*>())
            if (label->text() == title)
                return true;
        return false;
    };
    EXPECT_TRUE(titled("RAM中的位图列表"));
    // Choosing NV graphics with 1049 replaces the RAM title and does not add a second one.
    Find<QRadioButton>(&page, 1049)->click();
    EXPECT_TRUE(titled("NV图形中的位图列表"));
    EXPECT_FALSE(titled("RAM中的位图列表"));
}

// The link counts as configured, so the one refusal recorded comes from the RAM check. RAM was
// chosen, but RamDownloaded was never set.
TEST_F(PageListsTest, RamBeforeAnyRamDownloadIsRefused) {
    CPrintPage page{session};
    session.link.PortConfigured = true;
    Find<QRadioButton>(&page, 1047)->click();
    page.OnPrint();
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"请先将位图下载到RAM!"});
}

}  // namespace
}  // namespace stampa
