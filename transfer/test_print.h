// A test print: logos printed straight from their 1-bit files with the raster
// bit image command (GS v 0), so a technician sees a logo on paper before it
// is written anywhere. Nothing goes to FLASH, RAM or NV graphics and no list
// changes. Runs on the caller's thread, like the print job; the checks and the
// width question before it are the workflow's (workflows/test_print.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "logos/row_image.h"
#include "protocol/commands.h"
#include "protocol/printer_family.h"
#include "transfer/job_failure.h"

namespace stampa {

struct TestPrintLogo {
    std::string name;  // for the status line
    std::string path;  // a 1-bit BMP: the logo converted as the preview shows it
    // A line of ASCII text printed above the logo (a calibration strip's
    // number and tone); empty: none, or the label where one is asked for.
    std::string caption;
};

// The commands of one picture at ScalingMode `mode`: GS v 0 for each band of
// at most kMaxRasterBandRows rows, top to bottom, printed one under the other
// without a gap. Nothing for a picture no command can carry.
std::optional<std::vector<Bytes>> RasterBands(const RowImage& image, int mode);

// What a test print is to do: plain data, each picture read before anything
// is sent.
struct TestPrintRequest {
    std::vector<TestPrintLogo> logos;
    std::vector<RowImage> images;  // one per logo, in order
    int mode = 0;                  // ScalingMode
    bool label = false;            // "=============== LOGO n" above each logo without a caption
    bool cut = true;               // feed to the cutting position and cut at the end
    LogoAlign align = LogoAlign::Left;
    PrinterFamily family = PrinterFamily::EscPos;  // ESC/POS GS v 0 bands, or Star's raster mode
};

// The pictures of `logos`, read; nothing when one cannot be.
std::optional<std::vector<RowImage>> ReadTestPrintImages(const std::vector<TestPrintLogo>& logos);

// Each logo (under its caption or label), each followed by LF, ESC a n before
// each logo and ESC a 0 after the last where aligned, then the feed and cut,
// then the flush; on the link of `handle`, on the caller's thread. JobFault::None
// when every byte went.
JobError RunTestPrint(PortHandleValue handle, const TestPrintRequest& request);

}  // namespace stampa
