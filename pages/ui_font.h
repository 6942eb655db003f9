// The platform's user-interface font families for the pages, best first (one
// source file per platform). The pages take the platform's own font, so Latin
// text never falls back to a serif where a named font is missing.
#pragma once

#include <QStringList>

#include "common/language.h"

namespace stampa {

QStringList UiFontFamilies(Language language);

}  // namespace stampa
