// The preview box's picture: the whole logo, scaled down to fit, on a strip of
// the model's paper, where it will print.
#pragma once

#include <QImage>
#include <QSize>

#include "protocol/commands.h"

namespace stampa {

// `logo` scaled down (never up) so that it and the paper fit `box`, drawn on a
// white strip `paperDots` wide (unknown: 0, the logo's own width) placed as
// `align` places it on the receipt. A logo wider than the paper starts at
// the paper's left edge and reaches past its right one, as the printer cuts it.
QImage LogoOnPaper(const QImage& logo, int paperDots, QSize box, LogoAlign align);

}  // namespace stampa
