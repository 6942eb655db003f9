/*
 * Builds a calibration strip with a grey ramp on the left and a synthetic photo-like picture on
 * the right. The strip is written as a true-colour BMP in the picture cache once for each tone in
 * kCalibrationTones, and each copy is converted by Pixmelt with the session's conversion at that
 * tone. The converted strips are then handed to the test print, each labelled with its number and
 * tone. A failed write or conversion of any strip cancels the whole print. Keeping a tone or a
 * method writes one key into the model's section of the start directory's Stampa.ini, and updates
 * the session only after that write succeeds.
 */
#include "workflows/calibration.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "logos/picture_import.h"
#include "pixmelt/pixmelt_binding.h"
#include "transfer/conversion_choice.h"
#include "transfer/test_print.h"
#include "workflows/config_file.h"
#include "workflows/test_print.h"

namespace stampa {
namespace {

// Every strip is this many dots tall, whatever the paper's width.
constexpr int kStripHeight = 80;

// Rounds and clamps to a byte, e.g. 270.4 gives 255 and -3.2 gives 0.
unsigned char Level(double v) {
    return static_cast<unsigned char>(std::clamp(std::lround(v), 0L, 255L));
}

// A lit ball on a sky that darkens upwards, over a ground with its shadow:
// smooth gradients, a highlight, deep shadow and fine texture, as a photo has.
double PhotoLevel(double u, double v) {
    // The ball is centred at (0.5, 0.45) with radius 0.3; dividing by 0.09 (0.3 squared) makes r2
    // < 1 exactly the inside of its disc.
    const double dx = u - 0.5, dy = v - 0.45;
    const double r2 = (dx * dx + dy * dy) / 0.09;
    if (r2 < 1.0) {
        // z is the sphere's height over the disc. light is the surface's brightness towards a
        // fixed direction, floored at 0, and the return spans 25 (unlit) to 245 (full light).
        const double z = std::sqrt(1.0 - r2);
        const double light = std::max(0.0, (-dx * 0.5 - dy * 0.6 + z * 0.62) / 0.3);
        return 25.0 + 220.0 * std::min(1.0, light * 0.55);
    }
    // The bottom fifth is ground: a Gaussian shadow centred at u = 0.58 darkens it by up to 110,
    // and the sine product adds up to ±12 of grain.
    if (v > 0.8) {
        const double shadow = std::exp(-std::pow((u - 0.58) / 0.22, 2.0) * 4.0);
        const double grain = 12.0 * std::sin(u * 190.0) * std::sin(v * 170.0);
        return 170.0 - 110.0 * shadow + grain;
    }
    // Sky, from 120 at the top (v = 0) to 208 at v = 0.8, so it darkens upwards.
    return 120.0 + 110.0 * v;
}

// A set PictureCache wins; otherwise the cache folder is derived from the start directory.
std::string CacheFolderOf(const LogoStore& logos) {
    return logos.PictureCache.empty() ? PictureCacheFolder(logos.StartDirectory)
                                      : logos.PictureCache;
}

// The strip converted at each tone, in the picture cache.
std::optional<std::vector<TestPrintLogo>> ConvertedStrips(const LogoStore& store) {
    // A PaperDots of 0 or less means the paper's width is unknown, so 384 dots are used.
    const int width = store.PaperDots > 0 ? store.PaperDots : 384;
    const RgbPicture strip = CalibrationStrip(width);
    LogoEntry picture;  // drawn here: converted as a picture that is no BMP is
    picture.path = "calibration.png";
    std::vector<TestPrintLogo> logos;
    for (std::size_t i = 0; i < kCalibrationTones.size(); ++i) {
        const int tone = kCalibrationTones[i];
        // Each tone writes its own file, e.g. calibration-90.bmp, so no strip overwrites another
        // before it is converted.
        const std::string path =
            CacheFolderOf(store) + "/calibration-" + std::to_string(tone) + ".bmp";
        if (!WriteTrueColorBmp(path, strip))
            return std::nullopt;
        // The conversion is chosen fresh for each strip, and only its tone is overridden.
        Conversion conversion = ConversionFor(store, picture, std::nullopt);
        conversion.tone = tone;
        const PixmeltConversion converted = ConvertBitmap(path, conversion);
        if (converted.result != kPixmeltWritten)
            return std::nullopt;
        // Labels are numbered from 1, e.g. i = 2 with tone 90 gives strip 3 with ToneText(90).
        const std::string text = ToneText(tone);
        logos.push_back(
            {text, converted.outputPath,
             FormatText(msg::kCalibrationStrip, static_cast<int>(i) + 1, text.c_str())});
    }
    return logos;
}

}  // namespace

// The width is at least 16. The ramp maps x = 0..half-1 onto 0..255, e.g. at width 384 (half 192),
// x = 191 gives 255. The right half feeds PhotoLevel u from 0 to just under 1 and v = y/80.
RgbPicture CalibrationStrip(int width) {
    RgbPicture p;
    p.width = std::max(width, 16);
    p.height = kStripHeight;
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    const int half = p.width / 2;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double level =
                x < half ? 255.0 * x / std::max(half - 1, 1)
                         : PhotoLevel(static_cast<double>(x - half) / std::max(p.width - half, 1),
                                      static_cast<double>(y) / p.height);
            // Pixels are row-major with 3 bytes each, and all three get the same grey level.
            unsigned char* px = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 3];
            px[0] = px[1] = px[2] = Level(level);
        }
    }
    return p;
}

bool PrintCalibration(Session& session) {
    if (!session.link.PortConfigured) {
        ShowInformation(session.channel, msg::kSetPortFirst);
        return false;
    }
    // Every strip is converted before anything is sent; any failure is reported as a bitmap that
    // could not be opened.
    const auto logos = ConvertedStrips(session.logos);
    if (!logos) {
        ShowInformation(session.channel, msg::kOpenBitmapFailed);
        return false;
    }
    return TestPrint(session, *logos, kNormalSize, false);
}

namespace {

// The section is empty when Stampa.ini does not list the model. An empty start directory writes to
// ./Stampa.ini.
bool KeepModelSetting(Session& session, const char* key, const std::string& value) {
    const std::string section =
        ModelSection(session.logos.StartDirectory, session.logos.PrinterModel);
    const std::string folder =
        session.logos.StartDirectory.empty() ? "." : session.logos.StartDirectory;
    if (section.empty() ||
        !WriteConfigurationValue(ConfigurationPath(folder), section, key, value)) {
        ShowInformation(session.channel,
                        FormatText(msg::kCannotKeepSetting, session.logos.PrinterModel.c_str()));
        return false;
    }
    return true;
}

}  // namespace

// The session's Tone changes only after the file write succeeds, so the session and the file
// agree.
bool KeepModelTone(Session& session, int tone) {
    if (!KeepModelSetting(session, "Density", ToneText(tone)))
        return false;
    session.logos.Tone = tone;
    ReportOutcome(session.channel, FormatText(msg::kToneKept, session.logos.PrinterModel.c_str(),
                                              ToneText(tone).c_str()));
    return true;
}

bool KeepModelMethod(Session& session, int method) {
    const std::string name = NameOfMethod(method);
    // A method with no name returns false without a message; a failed write shows one inside
    // KeepModelSetting.
    if (name.empty() || !KeepModelSetting(session, "Method", name))
        return false;
    session.logos.MethodSetting = method;
    ReportOutcome(session.channel,
                  FormatText(msg::kMethodKept, session.logos.PrinterModel.c_str(), name.c_str()));
    return true;
}

}  // namespace stampa
