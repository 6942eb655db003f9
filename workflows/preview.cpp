/*
 * Routes the preview page's work through one list: the picked logos once LogosPicked is set,
 * otherwise the model's stored FLASH list. ReadyPreviewList reads the stored lists when a model is
 * chosen and they are not yet read, then points stored entries at their cache files.
 * ConvertForPreview converts a logo and records the result with it, and TestPrintPreviewLogo
 * reconnects, converts any logo that is not 1-bit that way, then prints it.
 */
#include "workflows/preview.h"

#include "common/messages.h"
#include "common/operator.h"
#include "logos/bitmap_reader.h"
#include "logos/fit_width.h"
#include "logos/logo_store.h"
#include "logos/nv_list.h"
#include "logos/print_look.h"
#include "logos/row_image.h"
#include "logos/stored_list.h"
#include "transfer/conversion_choice.h"
#include "transfer/paper_width.h"
#include "transfer/printer_holder.h"
#include "transfer/session.h"
#include "transfer/test_print.h"
#include "workflows/connect.h"
#include "workflows/pick.h"
#include "workflows/test_print.h"

namespace stampa {

CLogoList& PreviewList(LogoStore& logos) {
    return logos.LogosPicked ? logos.SelectedLogos : logos.StoredFlashLogos;
}

void LoadStoredListIfNeeded(Session& session) {
    if (!session.logos.StoredListLoaded && !session.logos.PrinterModel.empty()) {
        ReloadStoredFlashLogos(session.logos, KnownRecordHolder(session));
        ReloadNvLogos(session.logos);
    }
}

void ReadyPreviewList(Session& session) {
    LoadStoredListIfNeeded(session);
    if (session.logos.LogosPicked)
        return;
    CLogoList& list = session.logos.StoredFlashLogos;
    // The entries are a local copy, so SetBroughtIn changes the list while the loop reads the
    // entries as they were before it started.
    const std::vector<LogoEntry> entries = list.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].source.empty())
            continue;  // brought in already
        const auto file = LogoFileInCache(session.logos, entries[i].path);
        // No file means the picture cannot be read, and the same path means a 1-bit BMP or a file
        // already in the cache; in both cases the entry stays as it is.
        if (file && *file != entries[i].path)
            list.SetBroughtIn(static_cast<int>(i), *file, entries[i].path);
    }
}

std::optional<PixmeltConversion> ConvertForPreview(Session& session, int index, int method,
                                                   int contrast, int brightness, bool fitPaper) {
    CLogoList& list = PreviewList(session.logos);
    // Only the picked list is refused while a download runs; the stored FLASH list can still be
    // converted.
    if (&list == &session.logos.SelectedLogos && !session.DownloadIdle) {
        ShowPlain(session.channel, msg::kDownloadRunning);
        return std::nullopt;
    }
    const Conversion chosen =
        ConversionFor(session.logos, list.GetEntry(index), method, contrast, brightness);
    PixmeltConversion conversion =
        FitAndConvert(list.GetPath(index), fitPaper ? session.logos.PaperDots : 0, chosen);
    NoteConversion(session.logos, list, index, method, conversion, fitPaper);
    return conversion;
}

bool TestPrintPreviewLogo(Session& session, int index, int method, int contrast, int brightness,
                          bool fitPaper, int mode, LogoAlign align) {
    CLogoList& list = PreviewList(session.logos);
    // The index is checked here, since ConvertForPreview does no range check of its own.
    if (index < 0 || index >= list.Count()) {
        ShowInformation(session.channel, msg::kSelectLogosToPrint);
        return false;
    }
    if (!ReconnectIfLost(session))
        return false;
    std::string path = list.GetPath(index);
    if (!IsMonoBitmap(path, session.channel)) {
        // A negative method means none was chosen, so the logo's default method is used.
        const int chosen = method < 0 ? DefaultMethod(session.logos, list.GetEntry(index)) : method;
        const auto conversion =
            ConvertForPreview(session, index, chosen, contrast, brightness, fitPaper);
        if (!conversion)
            return false;
        path = conversion->outputPath;
    }
    return TestPrint(session, {{list.GetName(index), path, {}}}, mode, false, align);
}

void ShowAsPicked(LogoStore& logos, int index) {
    PreviewList(logos).SetMode(index, 0);
}

bool IsMonochromeLogo(Session& session, int index) {
    return IsMonoBitmap(PreviewList(session.logos).GetPath(index), session.channel) != 0;
}

std::optional<PrintedPicture> AsPrinted(const LogoStore& logos, const std::string& path) {
    const auto image = LoadRowImage(path);
    if (!image)
        return std::nullopt;
    PrintedPicture printed;
    // The scale comes from the image's width and height; the dot diameter comes from the store's
    // conversion tone.
    printed.scale = AsPrintedScale(image->width, image->height);
    printed.picture =
        RenderAsPrinted(*image, printed.scale, PrintedDotDiameter(ConversionTone(logos)));
    return printed;
}

}  // namespace stampa
