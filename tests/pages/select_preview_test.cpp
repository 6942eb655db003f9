// The select and preview pages, offscreen, with files picked through a
// scripted file dialog and message boxes answered by the recorder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QUrl>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "link/port.h"
#include "logos/logo_store.h"
#include "logos/stored_list.h"
#include "pages/download_page.h"
#include "pages/file_dialog.h"
#include "pages/pages_fixture.h"
#include "pages/preview_page.h"
#include "pages/print_page.h"
#include "pages/select_page.h"
#include "support/bmp_files.h"
#include "support/fake_transport.h"
#include "support/page_helpers.h"
#include "support/picture_files.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "transfer/download_plan.h"
#include "workflows/connect.h"
#include "workflows/download.h"
#include "workflows/memory_lists.h"
#include "workflows/startup.h"

namespace stampa {
namespace {

using test::Bmp1;
using test::Bmp24;
using test::BmpHeader;
using test::Find;
using test::RecordingOperator;
using test::Rgb;
using test::TempDir;

// Dropped files take the file dialog's path: the drag is accepted, the text file is refused with
// the dialog's message, and the two pictures become rows 0 and 1.
TEST_F(PagesTest, DroppedFilesArePickedAsTheFileDialogsAre) {
    CSelectPage page{session};
    // 60 bytes of the letter n, which is no picture at all.
    const std::string wrongKind = File("notes.txt", std::vector<unsigned char>(60, 'n'));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Mono("a.bmp"))),
                  QUrl::fromLocalFile(QString::fromStdString(wrongKind)),
                  QUrl::fromLocalFile(QString::fromStdString(Photo("b.bmp")))});
    // Events go to the viewport, because that is where the tree widget takes drags and drops.
    QWidget* target = page.List()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Two rows: a.bmp is row 0, and b.bmp moves up to row 1 past the refused file.
    ASSERT_EQ(page.List()->topLevelItemCount(), 2);
    EXPECT_EQ(page.List()->topLevelItem(1)->text(1), "b.bmp");
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"请选择单色位图或24真彩色位图 ."})
        << "the file dialog's message for a file that is no picture";
}

TEST_F(PagesTest, ListsHaveGridLinesAndDoubleClickShowsTheLogoWhole) {
    CSelectPage select{session};
    dialog.next = {Mono("a.bmp", 400, 300), Mono("b.bmp")};
    select.OnOpen();
    select.resize(600, 600);
    // Between the rows, across the name column, a line darker than the page.
    const QImage shot = select.List()->viewport()->grab().toImage();
    const QRect first = select.List()->visualItemRect(select.List()->topLevelItem(0));
    const QColor base = shot.pixelColor(first.center().x(), first.center().y() - 3);
    EXPECT_NE(shot.pixelColor(first.center().x(), first.bottom()), base) << "a horizontal line";

    CPreviewPage preview{session};
    preview.OnShow();
    preview.OnListClick(preview.List()->topLevelItem(0));
    // A double-click at (4, 4) on the picture opens FullView for the current logo, here the 400 x
    // 300 one.
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(preview.Picture(), &twice);
    ASSERT_NE(preview.FullView(), nullptr);
    const auto* shown = preview.FullView()->findChild<QLabel*>();
    ASSERT_NE(shown, nullptr);
    // The window shows the pixmap at its own 400 x 300 size, and its title gives the name and the
    // size.
    EXPECT_EQ(shown->pixmap().size(), QSize(400, 300)) << "whole, where the page clips it";
    EXPECT_EQ(preview.FullView()->windowTitle(), "a.bmp (400 x 300)");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(preview.FullView(), &escape);
    // Passes whether Esc deletes the view or only hides it.
    EXPECT_FALSE(preview.FullView() != nullptr && preview.FullView()->isVisible())
        << "Esc closes the view";
}

// Three picks become rows 0 to 2, showing number, name, full path and size. The first logo becomes
// current, and no message is shown.
TEST_F(PagesTest, ThreeFilesBecomeRowsZeroToTwo) {
    CSelectPage page{session};
    dialog.next = {Mono("a.bmp"), Photo("b.bmp"), Mono("c.bmp")};
    page.OnOpen();
    ASSERT_EQ(page.List()->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(page.List()->topLevelItem(i)->text(0), QString::number(i));
    EXPECT_EQ(page.List()->topLevelItem(1)->text(1), "b.bmp");
    EXPECT_EQ(page.List()->topLevelItem(1)->text(2), QString::fromStdString(dir.File("b.bmp")));
    // The size column shows 2800 for the 200 x 100 photo.
    EXPECT_EQ(page.List()->topLevelItem(1)->text(3), "2800");  // 4 x 7 x 100
    EXPECT_EQ(page.CountText(), "3");
    EXPECT_EQ(session.logos.SelectedCount, 3);
    EXPECT_EQ(session.logos.CurrentLogo, 0);
    EXPECT_TRUE(session.logos.LogosPicked);
    EXPECT_TRUE(op.Shown().empty());
}

TEST_F(PagesTest, ALogoWiderThanThePaperIsMarkedAndAskedAboutBeforeADownload) {
    // UseModelPaper takes the paper width from the TM-T88V profile, 512 dots.
    session.logos.PaperProfile = "TM-T88V";  // 512 dots
    UseModelPaper(session);
    CSelectPage page{session};
    dialog.next = {Mono("wide.bmp", 600, 8), Mono("narrow.bmp")};
    page.OnOpen();
    const QTreeWidgetItem* wide = page.List()->topLevelItem(0);
    // Only the wide logo gets the tooltip and the icon; the narrow one's tooltip stays empty.
    EXPECT_EQ(wide->toolTip(1), "比纸宽：600 > 512 点");
    EXPECT_FALSE(wide->icon(1).isNull());
    EXPECT_TRUE(page.List()->topLevelItem(1)->toolTip(1).isEmpty());

    auto link = test::ConnectFake(session.link, kUsbLink);
    session.link.PortConfigured = true;
    CDownloadPage download{session};
    // Cancel to the width question stops the download before anything is written to the link.
    op.AnswerNext(Answer::Cancel);  // the width's, asked first as for every memory
    download.OnDownload();
    // The test waits for the download to finish before reading the texts and the stream.
    WaitForDownload(session);
    EXPECT_EQ(op.Texts().back(),
              "以下位图比纸宽，打印时会被截断：\nwide.bmp：600 > 512 点\n继续吗？");
    EXPECT_TRUE(link->Stream().empty()) << "nothing sent";
    // "适合纸宽" in the question fits the wide logo and goes on; the download's
    // own question is answered OK.
    session.SetPauses({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    // Fit shrinks the wide logo to 512 dots and sends it; the 40-dot logo goes out unchanged. The
    // wait allows up to 20 seconds.
    op.AnswerNext(Answer::Fit);
    download.OnDownload();
    ASSERT_TRUE(WaitForDownload(session, std::chrono::seconds(20)));
    EXPECT_TRUE(session.FlashDownloaded);
    EXPECT_TRUE(session.logos.SelectedLogos.GetFitted(0));
    EXPECT_EQ(session.logos.FlashLogos.GetWidth(0), 512u) << "sent at the paper's width";
    EXPECT_EQ(session.logos.FlashLogos.GetWidth(1), 40u) << "the narrow one as it was";
    PortClose(session.link.PortHandle);
}

// Logos let go as they are at the download are not asked about again when printed.
TEST_F(PagesTest, AWideLogoLetGoAtTheDownloadIsNotAskedAboutAtThePrint) {
    // The wide logo is let go unfitted at the download, so the print must not ask about it again.
    session.logos.PaperProfile = "TM-T88V";  // 512 dots
    UseModelPaper(session);
    session.SetPauses({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    CSelectPage page{session};
    dialog.next = {Mono("wide.bmp", 600, 8)};
    page.OnOpen();
    auto link = test::ConnectFake(session.link, kUsbLink);
    session.link.PortConfigured = true;
    CDownloadPage download{session};
    // The recorder's default answers are OK, so the download goes ahead with the 600-dot logo.
    download.OnDownload();  // OK to the width, OK to the download
    ASSERT_TRUE(WaitForDownload(session, std::chrono::seconds(20)));
    ASSERT_TRUE(session.FlashDownloaded);
    // The number of texts so far; if it is unchanged after the print, no question was asked.
    const std::size_t asked = op.Texts().size();
    CPrintPage print{session};
    print.OnShow();
    print.OnPrint();
    EXPECT_EQ(op.Texts().size(), asked) << "no second width question";
    // The print still sent bytes to the link.
    EXPECT_FALSE(link->Stream().empty());
    PortClose(session.link.PortHandle);
}

// "适合纸宽" is each logo's own choice: a fitted logo is checked at the width
// it is sent with, and unticking the box undoes that logo's fit.
TEST_F(PagesTest, AFittedLogoIsCheckedAtTheWidthSent) {
    // Two logos wider than the paper: only wide.bmp is fitted, through the preview's 1082 box.
    session.logos.PaperProfile = "TM-T88V";  // 512 dots
    UseModelPaper(session);
    CSelectPage select{session};
    dialog.next = {Photo("wide.bmp", 600, 20), Photo("other.bmp", 600, 20)};
    select.OnOpen();
    CPreviewPage preview{session};
    preview.OnShow();
    Find<QRadioButton>(&preview, 1072)->click();  // "变化后状态"
    preview.OnListClick(preview.List()->topLevelItem(0));
    Find<QCheckBox>(&preview, 1082)->setChecked(true);
    // Ticking the box fits the logo at once, from 600 to 512 dots.
    EXPECT_EQ(session.logos.SelectedLogos.GetWidth(0), 512u);
    preview.OnListClick(preview.List()->topLevelItem(1));
    EXPECT_FALSE(Find<QCheckBox>(&preview, 1082)->isChecked()) << "the other logo is not fitted";
    auto link = test::ConnectFake(session.link, kUsbLink);
    session.link.PortConfigured = true;
    CDownloadPage download{session};
    // Cancel ends the download at the width question; only the question's wording is checked.
    op.AnswerNext(Answer::Cancel);
    download.OnDownload();
    EXPECT_EQ(op.Texts().back(),
              "以下位图比纸宽，打印时会被截断：\nother.bmp：600 > 512 点\n继续吗？")
        << "wide.bmp goes out 512 dots wide";
    preview.OnListClick(preview.List()->topLevelItem(0));
    EXPECT_TRUE(Find<QCheckBox>(&preview, 1082)->isChecked());
    // Unticking puts the width back to 600.
    Find<QCheckBox>(&preview, 1082)->setChecked(false);
    EXPECT_EQ(session.logos.SelectedLogos.GetWidth(0), 600u) << "unticked: the fit is undone";
    PortClose(session.link.PortHandle);
}

// 300 files offered: only the first 255 are kept, silently. The open button (1010) is off at the
// limit and comes back after one row is deleted.
TEST_F(PagesTest, AtMost255LogosAndTheOpenButtonFollowsTheLimit) {
    CSelectPage page{session};
    dialog.next.clear();
    for (int i = 0; i < 300; ++i)
        dialog.next.push_back(Mono("m" + std::to_string(i) + ".bmp", 8, 8));
    page.OnOpen();
    EXPECT_EQ(session.logos.SelectedCount, 255);
    EXPECT_TRUE(op.Shown().empty()) << "the rest are dropped without a message";
    auto* open = Find<QPushButton>(&page, 1010);
    EXPECT_FALSE(open->isEnabled());
    SelectRows(page.List(), {7});
    // One row selected, so the single-row question is asked; the default answer removes it,
    // leaving 254.
    page.OnDelete();
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"删除吗?"});
    EXPECT_EQ(session.logos.SelectedCount, 254);
    EXPECT_TRUE(open->isEnabled());
}

// Two of the four files are taken. The 4-bit header file and the 9000-pixel-wide one are each
// refused with their own message.
TEST_F(PagesTest, FilesOfOtherKindsAreRefusedWithTheirMessages) {
    CSelectPage page{session};
    dialog.next = {Mono("a.bmp"), File("four.bmp", BmpHeader(8, 8, 4)),
                   File("huge.bmp", BmpHeader(9000, 8, 1)), Photo("b.bmp")};
    page.OnOpen();
    EXPECT_EQ(session.logos.SelectedCount, 2);
    EXPECT_EQ(op.Texts(),
              (std::vector<std::string>{
                  "图片 four.bmp 已损坏或不完整，无法打开。",
                  "图片 huge.bmp 为 9000 x 8 像素，超过位图的上限 8184 x 2304，打开失败!"}))
        << "a 4-bit BMP is brought in, unless its pixels are missing; no second hint";
    // A missing file, a folder, one without permission: each named once, with its cause.
    std::filesystem::create_directory(dir.File("folder.bmp"));
    dialog.next = {dir.File("gone.bmp"), dir.File("folder.bmp")};
    std::vector<std::string> said = {"找不到文件 gone.bmp。", "folder.bmp 是文件夹，不是图片。"};
    const std::string locked = Mono("locked.bmp");
    // With no permissions the file is unreadable. The check that follows falls back where it can
    // still be opened.
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (!std::ifstream(locked)) {  // not for root, nor on Windows
        dialog.next.push_back(locked);
        said.push_back("无法读取图片 locked.bmp：Permission denied。");
    }
    page.OnOpen();
    const std::vector<std::string> texts = op.Texts();
    // The first two texts came from the first pick; only the second pick's messages are compared.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.end()), said);
}

// A second pick adds only c.bmp. The status line names the two files already listed, including
// a.bmp reached through a path written differently.
TEST_F(PagesTest, AFileIsPickedOnceAndTheDeleteKeyRemovesTheSelectedRows) {
    std::vector<std::string> status;
    // Captures each status text the session reports.
    session.channel.Outcome = [&status](const std::string& text) { status.push_back(text); };
    CSelectPage page{session};
    dialog.next = {Mono("a.bmp"), Mono("b.bmp")};
    page.OnOpen();
    // x/../a.bmp names a.bmp through a different spelling of the path, and it is still taken as
    // the same file.
    dialog.next = {Mono("c.bmp"), dir.File("x/../a.bmp"), Mono("b.bmp")};
    page.OnOpen();
    EXPECT_EQ(page.CountText(), "3");
    EXPECT_EQ(status, (std::vector<std::string>{"", "已在列表中：a.bmp、b.bmp"}));
    SelectRows(page.List(), {1});
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // Delete on row 1 (b.bmp) asks the delete button's question, and c.bmp moves up to index 1.
    QApplication::sendEvent(page.List(), &del);
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"删除吗?"}) << "the button's question";
    EXPECT_EQ(status.back(), "") << "the next action clears what the pick said";
    EXPECT_EQ(page.CountText(), "2");
    EXPECT_EQ(session.logos.SelectedLogos.GetName(1), "c.bmp");
}

// Rows 1 and 3 are deleted out of five. With logo 4 current, it becomes 2 because two rows before
// it went. With logo 3 current, it was deleted, so the current logo becomes -1.
TEST_F(PagesTest, DeletingRowsAdjustsTheShownLogo) {
    for (int current : {4, 3}) {
        SCOPED_TRACE(current);
        // This session hides the fixture's, so each round starts empty.
        Session session;  // a fresh pick for each round
        CSelectPage page{session};
        dialog.next.clear();
        for (int i = 0; i < 5; ++i)
            dialog.next.push_back(Mono("m" + std::to_string(i) + ".bmp"));
        page.OnOpen();
        session.logos.CurrentLogo = current;
        SelectRows(page.List(), {1, 3});
        // Two rows selected, so the question is the multi-row one, answered OK.
        op.AnswerNext(Answer::Ok);
        page.OnDelete();
        EXPECT_EQ(op.Texts().back(), "删除全部吗?");
        ASSERT_EQ(page.List()->topLevelItemCount(), 3);
        // What is left is m0, m2 and m4, numbered 0 to 2 again.
        EXPECT_EQ(page.List()->topLevelItem(2)->text(0), "2");
        EXPECT_EQ(page.List()->topLevelItem(2)->text(1), "m4.bmp");
        EXPECT_EQ(session.logos.CurrentLogo, current == 4 ? 2 : -1);
        EXPECT_EQ(session.logos.SelectedLogos.GetName(1), "m2.bmp");
    }
    // On the fixture's empty session, Delete with no selection asks for a row to be chosen first.
    CSelectPage page{session};
    page.List()->clearSelection();
    page.OnDelete();
    EXPECT_EQ(op.Texts().back(), "请先在列表中选择需删除的位图!");
}

TEST_F(PagesTest, SizesAreShownInKiloBytesRoundedToTheNearest) {
    // Rounds half up: 1500 gives 2, 1499 gives 1, and 499 gives 0.
    EXPECT_EQ(KiloBytes(1500), 2);
    EXPECT_EQ(KiloBytes(1499), 1);
    EXPECT_EQ(KiloBytes(499), 0);
    CSelectPage page{session};
    dialog.next = {Mono("a.bmp", 32, 375)};  // 4 x 375 = 1500 bytes
    page.OnOpen();
    EXPECT_EQ(page.SizeText(), "2 K Bytes");
    // A refused dialog adds nothing, so the count stays 1.
    dialog.accept = false;  // a cancelled dialog changes nothing
    page.OnOpen();
    EXPECT_EQ(session.logos.SelectedCount, 1);
}

// Converting a true-colour logo uses method 1, and its output lands in the picture cache. Going
// back to a monochrome logo returns the page to the picked view and disables the conversion
// controls.
TEST_F(PagesTest, PreviewConvertsATrueColourLogoWithDitherM3AtOnce) {
    CSelectPage select{session};
    dialog.next = {Mono("m.bmp"), Photo("p.bmp")};
    select.OnOpen();
    CPreviewPage preview{session};
    preview.OnShow();
    ASSERT_EQ(preview.List()->topLevelItemCount(), 2);
    // Row 0 (monochrome) is shown first, so the converted view opens on row 1.
    EXPECT_FALSE(Find<QRadioButton>(&preview, 1072)->isEnabled());
    // Row 1 is made current first, because 1072 cannot be clicked while the monochrome row is
    // shown.
    preview.List()->setCurrentItem(preview.List()->topLevelItem(1));
    Find<QRadioButton>(&preview, 1072)->click();  // "变化后状态"
    EXPECT_EQ(preview.CurrentMethod(), 1);
    EXPECT_TRUE(Find<QRadioButton>(&preview, 1074)->isChecked());
    // The conversion lands in the picture cache, never beside the operator's pictures.
    const std::string converted = session.logos.SelectedLogos.GetConvertedPath(1);
    // The converted file sits in picture-cache under the start directory, and no pTemp.bmp is left
    // beside p.bmp.
    EXPECT_EQ(std::filesystem::path(converted).parent_path(), dir.File("picture-cache"));
    EXPECT_TRUE(converted.ends_with("Temp.bmp")) << converted;
    EXPECT_EQ(session.logos.SelectedLogos.GetMode(1), 1);
    EXPECT_TRUE(std::filesystem::exists(converted));
    EXPECT_FALSE(std::filesystem::exists(dir.File("pTemp.bmp")));
    EXPECT_EQ(session.logos.CurrentLogo, 1);
    // A monochrome logo switches the page back to the picked view.
    preview.OnListClick(preview.List()->topLevelItem(0));
    EXPECT_EQ(preview.ConvertedView(), 0);
    EXPECT_TRUE(Find<QRadioButton>(&preview, 1071)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(&preview, 1072)->isEnabled());
    EXPECT_FALSE(Find<QSlider>(&preview, 1078)->isEnabled());
    EXPECT_EQ(session.logos.SelectedLogos.GetConvertedPath(1), converted)
        << "the earlier logo keeps its conversion";
    // A monochrome logo's converted path is its picked file itself.
    EXPECT_EQ(session.logos.SelectedLogos.GetConvertedPath(0), dir.File("m.bmp"));
    EXPECT_TRUE(op.Shown().empty());
}

// A PNG picked on the select page shows its own name and path; "试打印" on
// the preview prints it as shown with GS v 0 and stores nothing.
TEST_F(PagesTest, APngIsPickedShownAndTestPrintedFromThePreview) {
    // The start directory is set again to the same folder the fixture uses.
    session.logos.StartDirectory = dir.Path().string();
    test::WriteFileBytes(
        dir.File("logo.png"), test::Png(40, 12, [](int x, int) {
            // Alpha draws the picture: the left 20 dots are opaque black and the right 20 are
            // transparent.
            return test::Rgba{0, 0, 0, static_cast<unsigned char>(x < 20 ? 255 : 0)};
        }));
    CSelectPage select{session};
    dialog.next = {dir.File("logo.png")};
    select.OnOpen();
    ASSERT_EQ(select.List()->topLevelItemCount(), 1);
    EXPECT_EQ(select.List()->topLevelItem(0)->text(1), "logo.png");
    EXPECT_EQ(select.List()->topLevelItem(0)->text(2),
              QString::fromStdString(dir.File("logo.png")));
    auto link = test::ConnectFake(session.link, kUsbLink);
    session.link.PortConfigured = true;
    std::vector<std::string> status;
    session.channel.Outcome = [&status](const std::string& text) { status.push_back(text); };
    CPreviewPage preview{session};
    preview.OnShow();
    preview.OnListClick(preview.List()->topLevelItem(0));
    // 1095 is the test print button: one print, with nothing stored.
    Find<QPushButton>(&preview, 1095)->click();
    const auto writes = link->Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(std::vector<unsigned char>(writes[0].begin(), writes[0].begin() + 3),
              (std::vector<unsigned char>{0x1D, 0x76, 0x30}));
    // Row 0: dots 0..19 black (opaque), 20..39 paper (transparent).
    EXPECT_EQ(std::vector<unsigned char>(writes[0].begin() + 8, writes[0].begin() + 13),
              (std::vector<unsigned char>{0xFF, 0xFF, 0xF0, 0x00, 0x00}));
    EXPECT_EQ(status, std::vector<std::string>{"已试打印 logo.png"});
    // Nothing is stored: FLASH is neither marked downloaded nor given a logo.
    EXPECT_FALSE(session.FlashDownloaded);
    EXPECT_EQ(session.logos.FlashLogos.Count(), 0);
    // The receipt is finished: fed to the cutting position and cut.
    EXPECT_EQ(writes.back(), (std::vector<unsigned char>{0x1D, 0x56, 66, 0}));

    // The keyboard moves the current row: that logo is shown and test-printed,
    // at the size chosen under "位图缩放" (double width and height: m = 3).
    dialog.next = {Mono("second.bmp", 16, 8)};
    // The new pick becomes row 1. OnShow lists it, and Down moves the current row to it.
    select.OnOpen();
    preview.OnShow();
    preview.List()->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(preview.List(), &down);
    EXPECT_EQ(session.logos.CurrentLogo, 1);
    // 1060 chooses double width and height for the test print.
    Find<QRadioButton>(&preview, 1060)->click();
    const std::size_t before = link->Writes().size();
    Find<QPushButton>(&preview, 1095)->click();
    const auto all = link->Writes();
    ASSERT_GT(all.size(), before);
    const std::vector<std::vector<unsigned char>> second(all.begin() + static_cast<long>(before),
                                                         all.end());
    EXPECT_EQ(std::vector<unsigned char>(second[0].begin(), second[0].begin() + 8),
              (std::vector<unsigned char>{0x1D, 0x76, 0x30, 3, 2, 0, 8, 0}))
        << "second.bmp, 16 x 8, double width and height";
    EXPECT_EQ(status.back(), "已试打印 second.bmp");
    // Centred beside the test print: ESC a 1 before the logo, ESC a 0 before the cut.
    Find<QComboBox>(&preview, 1102)->setCurrentIndex(1);
    const std::size_t centred = link->Writes().size();
    Find<QPushButton>(&preview, 1095)->click();
    const auto third = link->Writes();
    ASSERT_GE(third.size(), centred + 4);
    EXPECT_EQ(third[centred], (std::vector<unsigned char>{0x1B, 0x61, 1}));
    EXPECT_EQ(third[third.size() - 2], (std::vector<unsigned char>{0x1B, 0x61, 0}));
    PortClose(session.link.PortHandle);
}

// The highlighted row is the logo drawn, from the first showing; the box
// shows it whole on the model's paper, and "适合纸宽" changes it at once.
TEST_F(PagesTest, TheHighlightedRowIsShownWholeOnThePaper) {
    // 576 dots of paper. The 1000-dot logo is wider than that.
    session.logos.PaperDots = 576;
    CSelectPage select{session};
    // White, with a black band in the last 50 columns, from x = 950 onwards.
    const std::string wide = File("wide.bmp", Bmp24(1000, 60, [](int x, int) {
                                      const unsigned char v = x >= 950 ? 0 : 255;
                                      return Rgb{v, v, v};
                                  }));
    dialog.next = {Mono("a.bmp", 40, 8), wide, Photo("p.bmp")};
    select.OnOpen();
    CPreviewPage preview{session};
    preview.OnShow();
    ASSERT_NE(preview.List()->currentItem(), nullptr);
    EXPECT_EQ(preview.List()->indexOfTopLevelItem(preview.List()->currentItem()), 0);
    EXPECT_EQ(session.logos.CurrentLogo, 0);
    EXPECT_EQ(preview.Shown().size(), QSize(40, 8)) << "row 0 is drawn on the first showing";

    // Changing the current item alone draws row 1 at its full 1000 dots.
    preview.List()->setCurrentItem(preview.List()->topLevelItem(1));
    EXPECT_EQ(preview.Shown().width(), 1000);
    // The mark at the logo's right end, past the paper, is in the box.
    const QImage box = preview.Picture()->pixmap().toImage();
    bool markShown = false;
    // Searches the right half of the box's middle row for a dark pixel (grey below 96). Finding
    // one means the whole logo was scaled into the box.
    for (int x = box.width() / 2; x < box.width() && !markShown; ++x)
        markShown = qGray(box.pixel(x, box.height() / 2)) < 96;
    EXPECT_TRUE(markShown) << "the whole logo, not its centre";
    EXPECT_EQ(preview.ConvertedView(), 0);
    // Ticking the fit box makes a conversion at once: the converted view, 576 dots wide, and a new
    // size in column 2.
    preview.FitPaperBox()->setChecked(true);
    EXPECT_EQ(preview.ConvertedView(), 1) << "fitting is a conversion, shown at once";
    EXPECT_EQ(preview.Shown().width(), 576);
    EXPECT_EQ(preview.List()->topLevelItem(1)->text(2).toInt(),
              session.logos.SelectedLogos.GetSize(1))
        << "the size column follows";
    preview.List()->setCurrentItem(preview.List()->topLevelItem(0));
    EXPECT_FALSE(preview.FitPaperBox()->isEnabled()) << "a 1-bit logo is sent as it is";
    preview.List()->setCurrentItem(preview.List()->topLevelItem(1));

    // The contrast slider at 130 converts again; its output path is kept to check that showing the
    // page again does not redo it.
    Find<QSlider>(&preview, 1078)->setValue(130);  // tuned: contrast +30
    const std::string tuned = session.logos.SelectedLogos.GetConvertedPath(1);
    preview.OnShow();  // shown again: the same row, drawn again as it was
    EXPECT_EQ(preview.List()->indexOfTopLevelItem(preview.List()->currentItem()), 1);
    // Fitted height: 60 x 576 / 1000 = 34.56, allowed within 1.
    EXPECT_NEAR(preview.Shown().height(), 60.0 * 576 / 1000, 1.0) << "shown fitted again";
    EXPECT_EQ(Find<QSlider>(&preview, 1078)->value(), 130) << "the tuning is kept";
    EXPECT_EQ(session.logos.SelectedLogos.GetConvertedPath(1), tuned);
}

TEST_F(PagesTest, DisplayScalesStretchThePicture) {
    CSelectPage select{session};
    dialog.next = {Photo("p.bmp", 200, 100)};
    select.OnOpen();
    CPreviewPage preview{session};
    preview.OnShow();
    preview.OnListClick(preview.List()->topLevelItem(0));
    const struct {
        int id, w, h;
    } scales[] = {{1058, 200, 100}, {1059, 400, 100}, {1060, 400, 200}, {1061, 200, 200}};
    for (const auto& s : scales) {
        Find<QRadioButton>(&preview, s.id)->click();
        EXPECT_EQ(preview.Shown().size(), QSize(s.w, s.h)) << s.id;
        EXPECT_EQ(preview.Picture()->pixmap().size(), preview.Picture()->contentsRect().size())
            << "the box shows it whole, scaled into the box";
    }
}

// The slider ends map to -100 and 100 in the edit boxes, slider value minus 100. The preview's
// conversion matches, byte for byte, a direct Pixmelt call with method 1 and those values.
TEST_F(PagesTest, SliderEndsReachPixmelt) {
    CSelectPage select{session};
    const std::string photo = Photo("p.bmp", 64, 32);
    dialog.next = {photo};
    select.OnOpen();
    CPreviewPage preview{session};
    preview.OnShow();
    Find<QRadioButton>(&preview, 1072)->click();
    preview.OnListClick(preview.List()->topLevelItem(0));
    Find<QSlider>(&preview, 1078)->setValue(0);
    Find<QSlider>(&preview, 1079)->setValue(200);
    EXPECT_EQ(Find<QLineEdit>(&preview, 1080)->text(), "-100");
    EXPECT_EQ(Find<QLineEdit>(&preview, 1081)->text(), "100");
    const auto shown = test::ReadFileBytes(session.logos.SelectedLogos.GetConvertedPath(0));
    // The same conversion made directly: Dither M3, contrast -100, brightness 100.
    std::filesystem::copy_file(photo, dir.File("q.bmp"));
    char out[PIXMELT_OUTPUT_PATH_SIZE] = {};
    // The call returns 1 and writes its output path into out, whose bytes are then compared.
    ASSERT_EQ(CallPixmelt(dir.File("q.bmp").c_str(), out, 1, -100, 100), 1);
    EXPECT_EQ(test::ReadFileBytes(out), shown);
}

TEST_F(PagesTest, BrokenPictureFilesAreReported) {
    CSelectPage select{session};
    const std::string photo = Photo("p.bmp", 16, 8);
    dialog.next = {photo};
    select.OnOpen();
    CPreviewPage preview{session};
    preview.OnShow();
    // The logo is read from its copy in the picture cache: that one breaks.
    test::WriteFileBytes(session.logos.SelectedLogos.GetPath(0), {'B', 'M', 0, 0});
    preview.OnListClick(preview.List()->topLevelItem(0));
    ASSERT_FALSE(op.Texts().empty());
    EXPECT_EQ(op.Texts().back(), "打开位图失败!");
}

// With no pick and a stored list loaded, the preview lists the stored FLASH logos instead.
TEST_F(PagesTest, WithoutPickedLogosThePreviewShowsTheStoredFlashList) {
    session.logos.StoredFlashLogos.Append(0, "stored.bmp", Mono("stored.bmp"), "", 40, 40, 8, 0);
    session.logos.StoredListLoaded = true;
    CPreviewPage preview{session};
    preview.OnShow();
    ASSERT_EQ(preview.List()->topLevelItemCount(), 1);
    EXPECT_EQ(preview.List()->topLevelItem(0)->text(1), "stored.bmp");
    preview.OnListClick(preview.List()->topLevelItem(0));
    // Clicking the stored 1-bit logo leaves its mode at 0.
    EXPECT_EQ(session.logos.StoredFlashLogos.GetMode(0), 0);
    // A stored list names the picture picked (a PNG here): shown from its
    // 24-bit copy in the cache, converted there, never beside the picture.
    session.logos.StoredFlashLogos.RemoveAll();
    const std::string png = dir.File("shop.png");
    test::WriteFileBytes(png, test::Png(16, 8, [](int x, int) {
                             return test::Rgba{static_cast<unsigned char>(x * 15), 90, 30, 255};
                         }));
    session.logos.StoredFlashLogos.Append(0, "shop.png", png, "", 16, 16, 8, 0);
    // OnShow lists the replaced stored entry, a PNG. The converted view is found by its object
    // name, and the click converts it.
    preview.OnShow();
    preview.findChild<QRadioButton*>("1072")->click();  // the converted view
    preview.OnListClick(preview.List()->topLevelItem(0));
    EXPECT_EQ(op.Texts(), std::vector<std::string>{}) << "shown and converted";
    // The stored entry's path now points into picture-cache, and no shopTemp.bmp is left beside
    // the PNG.
    EXPECT_EQ(std::filesystem::path(session.logos.StoredFlashLogos.GetPath(0)).parent_path(),
              std::filesystem::path(dir.File("picture-cache")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("shopTemp.bmp")));
}

}  // namespace
}  // namespace stampa
