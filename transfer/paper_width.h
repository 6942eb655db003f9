// Logos against the paper's printable width (the session's PaperDots, from the
// model's printer profile): a wider logo is cut at the paper's edge when
// printed, so the jobs ask before sending one, or refuse it where the session
// is strict.
#pragma once

#include <string>
#include <vector>

#include "logos/logo_list.h"
#include "pixmelt/pixmelt_binding.h"
#include "transfer/session.h"

namespace stampa {

struct WideLogo {
    std::string name;
    int width = 0;  // in dots, as printed
};

// The logos whose width times `factor` (2 at double width) exceeds the
// paper; none where the paper's width is not known.
std::vector<WideLogo> WiderThanPaper(const LogoStore& store, const std::vector<LogoEntry>& logos,
                                     int factor = 1);

// True when the operator may go on: nothing is too wide, or they answered OK
// to "…比纸宽…继续吗?" naming each logo and its width (then remembered: the
// same logos are not asked about again in this run). With StrictWidth the
// logos are named in a refusal and the answer is false.
bool AcceptWidths(Session& session, const std::vector<WideLogo>& wide);

// The same question offering "适合纸宽" too, for logos that are still to be
// sent (a download): Fit when the operator chose it.
enum class WidthAnswer { Go, Fit, Stop };
WidthAnswer AskAboutWidths(Session& session, const std::vector<WideLogo>& wide, bool canFit);

// Converts `path` as Pixmelt does, after scaling it down to `dots` across where
// it is wider (dots 0: as it is). A picture that cannot be scaled gives
// Pixmelt's file error.
PixmeltConversion FitAndConvert(const std::string& path, int dots, const Conversion& conversion);

// Notes a conversion of picked logo `index` in its record: the method, the
// file, whether it was fitted, and its size and the pick's bytes as sent.
void NoteConversion(LogoStore& logos, CLogoList& list, int index, int method,
                    const PixmeltConversion& conversion, bool fitted);

// "适合纸宽" chosen in the width question: every picked logo wider than the
// paper is fitted to it (a 1-bit logo by threshold, another by its method or
// its default, transfer/conversion_choice.h). False, with the picture named,
// where one could not be.
bool FitWidePickedLogos(Session& session);

// The tooltip of a logo wider than the paper ("比纸宽：600 > 576 点"), or
// empty when it fits or the paper is not known.
std::string WiderThanPaperText(const LogoStore& store, int width);

}  // namespace stampa
