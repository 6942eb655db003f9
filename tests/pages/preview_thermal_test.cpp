// The preview page's methods for thermal paper: each picture kind's default,
// "设为默认" and the density kept in Stampa.ini, the logo drawn as printed,
// and the calibration print.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <fstream>

#include "link/port.h"
#include "pages/pages_fixture.h"
#include "pages/preview_page.h"
#include "pages/select_page.h"
#include "support/fake_transport.h"
#include "support/picture_files.h"
#include "workflows/config_file.h"

namespace stampa {
namespace {

using test::Find;

// With model RP-820, a PNG defaults to Auto and a BMP to Dither M3. "设为默认" saves the chosen method
// to Stampa.ini, and the other picture then opens with it. The density is saved per model and
// reconverts the logo, the printed-look view is four times as wide, and calibration sends seven
// strips.
TEST_F(PagesTest, ThePreviewOffersTheThermalMethodsDensityAndCalibration) {
    session.logos.PrinterModel = "RP-820";
    // An opaque 48 x 16 grey ramp. It is picked first, so it becomes row 0, with p.bmp as row 1.
    test::WriteFileBytes(dir.File("shade.png"), test::Png(48, 16, [](int x, int y) {
                             const auto v = static_cast<unsigned char>(x * 5 + y);
                             return test::Rgba{v, v, v, 255};
                         }));
    CSelectPage select{session};
    dialog.next = {dir.File("shade.png"), Photo("p.bmp", 40, 20)};
    select.OnOpen();
    CPreviewPage preview{session};
    preview.OnShow();
    Find<QRadioButton>(&preview, 1072)->click();  // "变化后状态"
    EXPECT_EQ(preview.CurrentMethod(), kPixmeltAuto) << "a PNG: Auto";
    EXPECT_TRUE(Find<QRadioButton>(&preview, 1083)->isChecked());
    preview.OnListClick(preview.List()->topLevelItem(1));
    EXPECT_EQ(preview.CurrentMethod(), kPixmeltDitherM3) << "a BMP: Dither M3";

    Find<QRadioButton>(&preview, 1084)->click();  // Floyd–Steinberg
    EXPECT_EQ(session.logos.SelectedLogos.GetMode(1), kPixmeltFloydSteinberg);
    // The tone-100 conversion is kept so the change at tone 120 can be compared against it.
    const auto atTone100 = test::ReadFileBytes(session.logos.SelectedLogos.GetConvertedPath(1));
    preview.SetDefaultButton()->click();
    {
        // Closed again at once: Windows replaces no file that is open.
        std::ifstream ini(dir.File("Stampa.ini"));
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ini), {}), "[Pos1]\nMethod=fs\n");
    }
    preview.OnListClick(preview.List()->topLevelItem(0));
    EXPECT_EQ(preview.CurrentMethod(), kPixmeltFloydSteinberg) << "the model's default now";

    // The density box starts at 100. Choosing 120 on row 1 sets Tone, saves it under RP-820 in
    // Stampa.ini and converts the logo again.
    QComboBox* density = preview.DensityChoice();
    EXPECT_EQ(density->currentData().toInt(), 100);
    preview.OnListClick(preview.List()->topLevelItem(1));
    preview.OnDensity(density->findData(120));
    EXPECT_EQ(session.logos.Tone.load(), 120);
    EXPECT_EQ(ReadConfiguration(dir.File("Stampa.ini")).ConversionOf("RP-820").tone, 120);
    EXPECT_NE(test::ReadFileBytes(session.logos.SelectedLogos.GetConvertedPath(1)), atTone100)
        << "shown again at the new tone";

    const int plainWidth = preview.Shown().width();
    preview.AsPrintedBox()->setChecked(true);
    // Each dot is drawn as 4 pixels, so the width grows fourfold.
    EXPECT_EQ(preview.Shown().width(), 4 * plainWidth) << "round dots, 4 pixels a dot";

    // A fake USB link marked configured, so calibration actually writes.
    auto link = test::ConnectFake(session.link, kUsbLink);
    session.link.PortConfigured = true;
    preview.CalibrateButton()->click();
    int strips = 0;
    // Counts the writes longer than 3 bytes that begin with GS v 0 (0x1D 0x76 0x30).
    for (const auto& w : link->Writes())
        strips += w.size() > 3 && w[0] == 0x1D && w[1] == 0x76 && w[2] == 0x30;
    EXPECT_EQ(strips, 7);
    PortClose(session.link.PortHandle);
}

}  // namespace
}  // namespace stampa
