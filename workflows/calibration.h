// Matching the printer's darkness: a calibration print shows one strip — a
// grey ramp beside a small photo-like picture — converted at several tones,
// each under its number and tone; the technician picks the one that looks
// right and Stampa keeps that tone for the model (Density= in its section of
// Stampa.ini), so every later conversion for it uses that tone. The model's
// default method (Method=) is kept the same way.
#pragma once

#include <array>

#include "logos/rgb_picture.h"
#include "transfer/session.h"

namespace stampa {

// The tones of the strips, lightest first, in hundredths of the gamma.
inline constexpr std::array<int, 7> kCalibrationTones = {70, 80, 90, 100, 110, 120, 130};

// The strip, `width` dots wide and 80 tall: the ramp from black to white on
// the left half, the picture on the right.
RgbPicture CalibrationStrip(int width);

// Prints the strips on the session's link as a test print does (GS v 0, each
// under "n  tone", cut at the end), converted with the session's method for
// pictures (Auto unless Stampa.ini names another) at each tone; as wide as
// the paper (384 dots where it is not known). False, said, when it could not.
bool PrintCalibration(Session& session);

// Keeps `tone` (60..140) as the model's: Density= in the model's section of
// the start directory's Stampa.ini, and the session's Tone; said on the
// status line. False, said, when the file lists other models only or cannot
// be written.
bool KeepModelTone(Session& session, int tone);

// "设为默认": `method` (PixmeltMethod) as the model's Method=, and the
// session's MethodSetting, said on the status line; false, said, as above.
bool KeepModelMethod(Session& session, int method);

}  // namespace stampa
