// Every page in both languages: no label, radio button, check box or button
// text wider than its control at the template sizes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <memory>

#include "app/main_sheet.h"
#include "app/qt_language.h"
#include "common/language.h"
#include "pages/config_page.h"
#include "pages/download_page.h"
#include "pages/preview_page.h"
#include "pages/print_page.h"
#include "pages/select_page.h"
#include "transfer/session.h"

namespace stampa {
namespace {

// The room a control's text needs: the text, and for radio buttons and check
// boxes their indicator and its spacing.
int NeededWidth(const QWidget* w, const QString& text) {
    int width = w->fontMetrics().horizontalAdvance(text);
    if (qobject_cast<const QRadioButton*>(w) || qobject_cast<const QCheckBox*>(w)) {
        const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
        width += w->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth
                                               : QStyle::PM_IndicatorWidth) +
                 w->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                               : QStyle::PM_CheckBoxLabelSpacing);
    } else if (qobject_cast<const QPushButton*>(w)) {
        width += 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin);
    }
    return width;
}

std::vector<std::string> ClippedTexts(QWidget* page) {
    std::vector<std::string> clipped;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        for (const QString& line : text.split('\n')) {
            if (!line.isEmpty() && w->isVisibleTo(page) && NeededWidth(w, line) > w->width())
                clipped.push_back(line.toStdString() + " (" + std::to_string(NeededWidth(w, line)) +
                                  " > " + std::to_string(w->width()) + ")");
        }
    }
    return clipped;
}

class LanguageLayoutTest : public ::testing::TestWithParam<Language> {
  protected:
    Session session;
    void SetUp() override { SetLanguage(GetParam()); }
    void TearDown() override { SetLanguage(Language::Chinese); }
};

TEST_P(LanguageLayoutTest, NoTextIsWiderThanItsControl) {
    std::vector<std::unique_ptr<QWidget>> pages;
    pages.push_back(std::make_unique<CConfigPage>(session));
    pages.push_back(std::make_unique<CSelectPage>(session));
    pages.push_back(std::make_unique<CPreviewPage>(session));
    pages.push_back(std::make_unique<CDownloadPage>(session));
    pages.push_back(std::make_unique<CPrintPage>(session));
    for (const auto& page : pages) {
        SCOPED_TRACE(page->metaObject()->className());
        page->show();  // styled as on the screen
        EXPECT_EQ(ClippedTexts(page.get()), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LanguageLayoutTest,
                         ::testing::Values(Language::Chinese, Language::English),
                         [](const auto& info) {
                             return info.param == Language::English ? "English" : "Chinese";
                         });

}  // namespace
}  // namespace stampa

namespace stampa {
namespace {

// Small screens: 1280×900 at 150 % and 1366×768 at 125 % leave about 850×560
// and 1090×570 logical pixels above the taskbar, less the window's frame (and
// a smaller one still). The sheet fits, with "退  出" and the status line
// inside it; the pages keep their template's size and scroll where they must.
// With room to spare the pages show whole.
TEST_P(LanguageLayoutTest, TheSheetFitsSmallScreensAndScrollsItsPages) {
    CMainSheet sheet{session};
    EXPECT_TRUE(sheet.windowFlags() & Qt::WindowMinimizeButtonHint);
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    const auto exitShown = [&sheet] {
        const auto* exit = sheet.findChild<QPushButton*>("exit");
        return sheet.rect().contains(QRect(exit->mapTo(&sheet, QPoint(0, 0)), exit->size()));
    };
    const auto pageSizes = [&sheet] {
        std::vector<QSize> sizes;
        for (int tab = 0; tab < sheet.Tabs()->count(); ++tab)
            sizes.push_back(static_cast<QScrollArea*>(sheet.Tabs()->widget(tab))->widget()->size());
        return sizes;
    };
    sheet.show();  // fitted to the test's screen first, as the program does
    sheet.FitInto(QSize(4000, 4000));
    const QSize whole = sheet.size();
    const QSize wholePages = sheet.minimumSize();  // the smallest sheet that scrolls no page
    EXPECT_GT(whole.height(), 450) << "the pages are larger than the smallest room";
    const std::vector<QSize> templates = pageSizes();
    ASSERT_EQ(templates.size(), 5u);
    for (const QScrollArea* area : sheet.findChildren<QScrollArea*>()) {
        const QWidget* page = area->widget();
        EXPECT_TRUE(page->rect().contains(page->childrenRect()))
            << page->metaObject()->className() << ": a control lies outside its page";
    }
    // A page scrolled up and down keeps room for its scroll bar beside it.
    const auto scrolled = [](const QScrollArea* area, Qt::Orientation way) {
        const QSize page = area->widget()->size();
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        const bool down = page.height() > area->height() - (page.width() > area->width() ? bar : 0);
        const bool across = page.width() > area->width() - (down ? bar : 0);
        return way == Qt::Vertical ? down : across;
    };
    enum Scrolling { kSome, kNone, kOnlyDown, kAsTheFontsMakeIt };
    const struct {
        QSize room;
        Scrolling expected;
    } cases[] = {{{830, 450}, kSome},
                 {{1070, 520}, kAsTheFontsMakeIt},
                 {{whole.width() + 40, wholePages.height() - 40}, kOnlyDown},
                 {{4000, 4000}, kNone}};
    for (const auto& [room, expected] : cases) {
        SCOPED_TRACE(room.width());
        sheet.FitInto(room);
        sheet.layout()->activate();
        EXPECT_LE(sheet.width(), room.width());
        EXPECT_LE(sheet.height(), room.height());
        EXPECT_TRUE(exitShown());
        EXPECT_EQ(pageSizes(), templates) << "the pages keep their layout";
        bool down = false, across = false;  // the largest page at least, when the sheet is smaller
        for (int tab = 0; tab < sheet.Tabs()->count(); ++tab) {  // each laid out when shown
            sheet.Tabs()->setCurrentIndex(tab);
            const auto* area = static_cast<const QScrollArea*>(sheet.Tabs()->currentWidget());
            down = down || scrolled(area, Qt::Vertical);
            across = across || scrolled(area, Qt::Horizontal);
        }
        if (expected != kAsTheFontsMakeIt) {
            EXPECT_EQ(down || across, expected != kNone) << whole.width() << "x" << whole.height();
        }
        if (expected == kOnlyDown) {
            EXPECT_TRUE(down && !across)
                << "a page scrolls sideways though the screen is wide enough";
        }
    }
}

// Qt's own texts in Chinese, the file dialog's type column ("Folder") too,
// which Qt's translation lacks.
TEST(QtTranslations, TheFileDialogSpeaksChineseWithTheProgram) {
    const Language before = CurrentLanguage();
    SetLanguage(Language::Chinese);
    // Qt's own where they are installed (Debian's package; the Windows zip's folder).
    if (InstallQtTranslations(*QCoreApplication::instance()))
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Folder"), "文件夹") << "Qt's own";
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "文件夹");
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File"), "%1 文件");
    SetLanguage(before);
}

}  // namespace
}  // namespace stampa
