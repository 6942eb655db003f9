// The printer's stored logos, FLASH logos and NV graphics, kept in a file
// between runs, as a real printer keeps them through a power cycle.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vprinter/raster_logo.h"

namespace vprinter {

// An automatic logo (FS ( E): the NV graphic's key, its alignment (0 left,
// 1 centre, 2 right) and, for the top logo, the n it was set with.
struct AutoLogo {
    std::string key;
    int align = 0;
    int lines = 0;
    bool operator==(const AutoLogo&) const = default;
};

// The automatic logos as set in NV memory, and the events that also print the
// top logo (function 64: 30h the feed to the cut, 40h power-on, ...) -> on.
struct AutoLogos {
    std::optional<AutoLogo> top;
    std::optional<AutoLogo> bottom;
    std::map<std::uint8_t, bool> triggers{
        {0x30, true}, {0x40, false}, {0x41, false}, {0x42, false}, {0x43, false}};
};

struct StoredLogos {
    std::vector<RasterLogo> flash;
    NvGraphics nv;
    long long nvWrites = 0;  // NV writes (definitions, deletes) over the printer's life
    AutoLogos autoLogos;
};

// Writes the logos, replacing the file whole. False when it cannot be written.
bool SaveStoredLogos(const std::string& path, const StoredLogos& logos);

// The logos of a state file; none for a missing file; nullopt for a file that
// is not a state file or is damaged. Files written before NV graphics were
// kept read as FLASH logos alone, and files from before the automatic logos
// as having none.
std::optional<StoredLogos> LoadStoredLogos(const std::string& path);

}  // namespace vprinter
