/*
 * Compares logos with the paper's printable dots and acts on the answer. WiderThanPaper finds the
 * logos that are too wide. AskAboutWidths asks the operator, or refuses under StrictWidth, and
 * remembers the accepted ones in session.WidthsLetGo. When Fit is chosen, FitWidePickedLogos
 * converts each wide picked logo through FitAndConvert and records it with NoteConversion, which
 * keeps the pick's byte total in step.
 */
#include "transfer/paper_width.h"

#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "logos/bitmap_reader.h"
#include "logos/fit_width.h"
#include "transfer/conversion_choice.h"

namespace stampa {

std::vector<WideLogo> WiderThanPaper(const LogoStore& store, const std::vector<LogoEntry>& logos,
                                     int factor) {
    std::vector<WideLogo> wide;
    if (store.PaperDots <= 0)
        return wide;
    for (const LogoEntry& e : logos) {
        // Example: a width of 300 at factor 2 prints 600 dots, so against 576 it is listed at 600.
        const long long printed = static_cast<long long>(e.width) * factor;
        if (printed > store.PaperDots)
            wide.push_back({e.name, static_cast<int>(printed)});
    }
    return wide;
}

namespace {

// The printed width is part of the key, so a logo accepted at one width is asked about again at
// another, such as double width.
std::string LetGoKey(const WideLogo& w) {
    return w.name + "\t" + std::to_string(w.width);
}

}  // namespace

WidthAnswer AskAboutWidths(Session& session, const std::vector<WideLogo>& wide, bool canFit) {
    std::vector<WideLogo> asked;  // those not let go already in this run
    for (const WideLogo& w : wide) {
        if (!session.WidthsLetGo.contains(LetGoKey(w)))
            asked.push_back(w);
    }
    if (asked.empty())
        return WidthAnswer::Go;
    std::string lines;
    for (const WideLogo& w : asked)
        lines += FormatText(msg::kWiderLogoLine, w.name.c_str(), w.width, session.logos.PaperDots);
    // A strict session refuses even where fitting could be offered.
    if (session.logos.StrictWidth) {
        ShowInformation(session.channel, FormatText(msg::kRefuseWiderThanPaper, lines.c_str()));
        return WidthAnswer::Stop;
    }
    const std::string warning = FormatText(msg::kWiderThanPaperLines, lines.c_str());
    const Answer answer =
        canFit
            ? AskAfterWarningOrFit(session.channel, warning, msg::kAskContinue, msg::kFitPaperWidth)
            : (AskOkCancelAfterWarning(session.channel, warning, msg::kAskContinue)
                   ? Answer::Ok
                   : Answer::Cancel);
    // Fit and cancel remember nothing; only OK lets these logos go for the rest of the run.
    if (answer == Answer::Fit)
        return WidthAnswer::Fit;
    if (answer != Answer::Ok)
        return WidthAnswer::Stop;
    for (const WideLogo& w : asked)
        session.WidthsLetGo.insert(LetGoKey(w));
    return WidthAnswer::Go;
}

bool AcceptWidths(Session& session, const std::vector<WideLogo>& wide) {
    return AskAboutWidths(session, wide, false) == WidthAnswer::Go;
}

PixmeltConversion FitAndConvert(const std::string& path, int dots, const Conversion& conversion) {
    if (dots <= 0)
        return ConvertBitmap(path, conversion);
    const FitOutcome fit = FitToWidth(path, dots);
    switch (fit.result) {
        case FitResult::Fits:
            return ConvertBitmap(path, conversion);
        case FitResult::Scaled:
            return ConvertBitmap(fit.path, conversion);
        // Any other fit result gives an empty conversion, and callers detect the failure by its
        // empty outputPath.
        default:
            return PixmeltConversion{};  // kPixmeltFileError, no path
    }
}

void NoteConversion(LogoStore& logos, CLogoList& list, int index, int method,
                    const PixmeltConversion& conversion, bool fitted) {
    list.SetMode(index, method);
    list.SetConvertedPath(index, conversion.outputPath);
    list.SetFitted(index, fitted);
    // Only the picked list, and only with a converted file, updates sizes. Example: a size of 5000
    // before and 3000 after fitting lowers SelectedBytes by 2000.
    if (&list == &logos.SelectedLogos && !conversion.outputPath.empty()) {
        // The logo's size is what the download will send: a fitted logo is
        // checked against the paper and the capacity at its new width.
        const std::uint32_t before = list.GetSize(index);
        ReadBitmapGeometry(list, index, true);
        logos.SelectedBytes = logos.SelectedBytes + static_cast<std::int32_t>(list.GetSize(index)) -
                              static_cast<std::int32_t>(before);
    }
}

bool FitWidePickedLogos(Session& session) {
    CLogoList& picked = session.logos.SelectedLogos;
    for (int i = 0; i < picked.Count(); ++i) {
        if (session.logos.PaperDots <= 0 ||
            static_cast<int>(picked.GetWidth(i)) <= session.logos.PaperDots)
            continue;
        const LogoEntry logo = picked.GetEntry(i);
        // A 1-bit source is thresholded; any other keeps its own method when mode is above 0, else
        // ConversionFor picks the default.
        const Conversion chosen =
            IsMonoBitmap(logo.path, session.channel)
                ? Conversion{kPixmeltThreshold}
                : ConversionFor(session.logos, logo,
                                logo.mode > 0 ? std::optional<int>(logo.mode) : std::nullopt);
        const int method = chosen.method;
        const PixmeltConversion conversion =
            FitAndConvert(logo.path, session.logos.PaperDots, chosen);
        if (conversion.outputPath.empty()) {
            ShowInformation(session.channel,
                            FormatText(msg::kCannotFitLogo, picked.GetName(i).c_str()));
            // Stops at the first failure; logos fitted before it stay noted as fitted.
            return false;
        }
        NoteConversion(session.logos, picked, i, method, conversion, true);
    }
    return true;
}

// Example: a width of 600 on 576-dot paper gives the tooltip; 576 itself is not wider.
std::string WiderThanPaperText(const LogoStore& store, int width) {
    if (store.PaperDots <= 0 || width <= store.PaperDots)
        return {};
    return FormatText(msg::kWiderThanPaper, width, store.PaperDots);
}

}  // namespace stampa
