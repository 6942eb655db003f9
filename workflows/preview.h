// Previewing logos, as the preview page does it: which list it shows, the
// stored FLASH list read when nothing was picked, and conversions through
// Pixmelt kept in the logo's record for the download.
#pragma once

#include <optional>
#include <string>

#include "logos/rgb_picture.h"
#include "pixmelt/pixmelt_binding.h"
#include "protocol/commands.h"
#include "transfer/paper_width.h"  // FitAndConvert
#include "transfer/session.h"

namespace stampa {

class CLogoList;

// The list the preview shows: the picked logos once the file dialog was
// confirmed, else the model's stored FLASH list.
CLogoList& PreviewList(LogoStore& logos);

// Reads the model's stored FLASH list and its NV list when not read yet and a model is
// chosen (the preview and download pages do so when shown).
void LoadStoredListIfNeeded(Session& session);

// What the preview page shows when it is shown: the stored lists read where
// needed; a stored FLASH list names the pictures the operator picked, which
// are brought into the picture cache again (as a pick does), so they are
// shown and converted there and never beside the operator's own files.
void ReadyPreviewList(Session& session);

// Converts logo `index` of the preview list with `method`, contrast and
// brightness (-100..100) and records the method and the file Pixmelt gave back
// in the logo's record. Refused with "位图正在下载!" (nothing converted) while
// a download is sending the picked logos.
// With `fitPaper` a logo wider than the session's paper (PaperDots) is first
// scaled down to it (logos/fit_width.h) and the scaled picture converted; the
// choice is kept with the logo (its `fitted`), and a picked logo's width,
// height and size become the converted file's, which the download sends.
std::optional<PixmeltConversion> ConvertForPreview(Session& session, int index, int method,
                                                   int contrast, int brightness,
                                                   bool fitPaper = false);

// A test print of logo `index` of the preview list as the preview shows it
// converted (transfer/test_print.h): a 1-bit logo as it is; another converted
// with `method` (Dither M3 when none is chosen), contrast and brightness,
// fitted to the paper with `fitPaper`; printed at ScalingMode `mode` where
// `align` says, no label.
bool TestPrintPreviewLogo(Session& session, int index, int method, int contrast, int brightness,
                          bool fitPaper, int mode = kNormalSize, LogoAlign align = LogoAlign::Left);

// The logo is shown as picked: its record's conversion mode goes back to 0.
void ShowAsPicked(LogoStore& logos, int index);

// Whether a logo of the preview list is a 1-bit picture (shown as it is, never converted).
bool IsMonochromeLogo(Session& session, int index);

// A 1-bit logo as the model prints it (logos/print_look.h): round dots of the
// size its tone implies, at `scale` pixels a dot. Nothing when the file
// cannot be read as a 1-bit BMP.
struct PrintedPicture {
    RgbPicture picture;
    int scale = 1;
};
std::optional<PrintedPicture> AsPrinted(const LogoStore& logos, const std::string& path);

}  // namespace stampa
