#include "cli/commands.h"

#include <cstdio>

#include "cli/cli_io.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "workflows/config_file.h"
#include "workflows/pick.h"
#include "workflows/preview.h"
#include "workflows/printer_profiles.h"

namespace stampa::cli {

int RunConvert(const ConvertOptions& o) {
    if (!BindPixmelt()) {
        std::fprintf(stderr, "%s\n", Localize(msg::kLibrariesNotLoaded));
        return kRefused;
    }
    if (const std::string tooLarge = TooLargeForALogo(o.input); !tooLarge.empty()) {
        UnbindPixmelt();
        std::fprintf(stderr, "%s\n", tooLarge.c_str());
        return kRefused;
    }
    int dots = 0;
    if (o.fitWidth) {
        const ModelPaper paper = PaperOfModel(ProgramProfiles(), ReadWorkingConfiguration({}),
                                              ModelOrDefault(o.model), o.profile);
        if (!paper.dots) {
            UnbindPixmelt();
            std::fprintf(stderr, "stampa-cli: %s\n", msg::kCliNoPaperWidth);
            return kRefused;
        }
        dots = *paper.dots;
    }
    const PixmeltConversion conversion =
        FitAndConvert(o.input, dots, o.method, o.contrast, o.brightness);
    UnbindPixmelt();
    switch (conversion.result) {
        case kPixmeltWritten:
        case kPixmeltAlreadyMono:
            std::printf("%s\n", conversion.outputPath.c_str());
            return kDone;
        case kPixmeltNotAcceptable:
            std::fprintf(stderr, "%s\n", Localize(msg::kNotABitmapForUs));
            return kRefused;
        default:
            std::fprintf(stderr, "%s\n",
                         FormatText(msg::kCliCannotConvert, o.input.c_str()).c_str());
            return kRefused;
    }
}
}  // namespace stampa::cli
