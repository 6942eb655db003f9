// Which conversion a logo gets: the operator's choice on the preview page,
// or, where they chose none (a download of a logo never previewed, a test
// print, stampa-cli without --method), the session's default for that kind
// of picture; the model's tone goes with every conversion.
#pragma once

#include <optional>
#include <string>

#include "logos/logo_list.h"
#include "logos/logo_store.h"
#include "pixmelt/pixmelt_binding.h"

namespace stampa {

// The picked file was a BMP (by its first bytes; by its name where it can no
// longer be read). A stored list's logo without a recorded source is its own BMP.
bool PickedAsBmp(const LogoEntry& logo);

// The method where none was chosen: stampa-cli's --method, else the
// session's MethodSetting (Stampa.ini's Method=) where set; else Auto for a picture picked as
// PNG, JPEG or GIF, whose conversion was never defined otherwise, and
// "Dither M3" for a BMP, as BMP logos have always been converted.
int DefaultMethod(const LogoStore& store, const LogoEntry& logo);

// The tone of every conversion: stampa-cli's --tone, else the model's Density=.
int ConversionTone(const LogoStore& store);

// `method` (nullopt: the logo's default) with the session's tone.
Conversion ConversionFor(const LogoStore& store, const LogoEntry& logo, std::optional<int> method,
                         int contrast = 0, int brightness = 0);

}  // namespace stampa
