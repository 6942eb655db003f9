#include "workflows/preview.h"

#include "common/messages.h"
#include "common/operator.h"
#include "logos/bitmap_reader.h"
#include "logos/fit_width.h"
#include "logos/logo_store.h"
#include "logos/nv_list.h"
#include "logos/stored_list.h"
#include "transfer/paper_width.h"
#include "transfer/printer_holder.h"
#include "transfer/session.h"
#include "transfer/test_print.h"
#include "workflows/connect.h"
#include "workflows/pick.h"

namespace stampa {

CLogoList& PreviewList(Session& session) {
    return session.LogosPicked ? session.SelectedLogos : session.StoredFlashLogos;
}

void LoadStoredListIfNeeded(Session& session) {
    if (!session.StoredListLoaded && !session.PrinterModel.empty()) {
        ReloadStoredFlashLogos(session, KnownRecordHolder(session));
        ReloadNvLogos(session);
    }
}

void ReadyPreviewList(Session& session) {
    LoadStoredListIfNeeded(session);
    if (session.LogosPicked)
        return;
    CLogoList& list = session.StoredFlashLogos;
    const std::vector<LogoEntry> entries = list.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].source.empty())
            continue;  // brought in already
        const auto file = LogoFileInCache(session, entries[i].path);
        if (file && *file != entries[i].path)
            list.SetBroughtIn(static_cast<int>(i), *file, entries[i].path);
    }
}

std::optional<PixmeltConversion> ConvertForPreview(Session& session, int index, int method,
                                                   int contrast, int brightness, bool fitPaper) {
    CLogoList& list = PreviewList(session);
    if (&list == &session.SelectedLogos && !session.DownloadIdle) {
        ShowPlain(session, msg::kDownloadRunning);
        return std::nullopt;
    }
    PixmeltConversion conversion = FitAndConvert(
        list.GetPath(index), fitPaper ? session.PaperDots : 0, method, contrast, brightness);
    NoteConversion(session, list, index, method, conversion, fitPaper);
    return conversion;
}

bool TestPrintPreviewLogo(Session& session, int index, int method, int contrast, int brightness,
                          bool fitPaper, int mode, LogoAlign align) {
    CLogoList& list = PreviewList(session);
    if (index < 0 || index >= list.Count()) {
        ShowInformation(session, msg::kSelectLogosToPrint);
        return false;
    }
    if (!ReconnectIfLost(session))
        return false;
    std::string path = list.GetPath(index);
    if (!IsMonoBitmap(path, session)) {
        const auto conversion = ConvertForPreview(
            session, index, method < 0 ? kPixmeltDitherM3 : method, contrast, brightness, fitPaper);
        if (!conversion)
            return false;
        path = conversion->outputPath;
    }
    return TestPrint(session, {{list.GetName(index), path}}, mode, false, align);
}

void ShowAsPicked(Session& session, int index) {
    PreviewList(session).SetMode(index, 0);
}

bool IsMonochromeLogo(Session& session, int index) {
    return IsMonoBitmap(PreviewList(session).GetPath(index), session) != 0;
}

}  // namespace stampa
