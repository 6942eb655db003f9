// What the virtual printer stores: FLASH logos and NV graphics (kept in the
// state file, with the count of NV writes and the automatic logos), RAM
// logos and the automatic logos' RAM switches.
#include <cstdio>

#include "vprinter/printer.h"

namespace vprinter {

PrinterState::PrinterState(PrinterOptions options, std::string statePath)
    : options_(options), statePath_(std::move(statePath)) {}

// With no state path there is nothing to load: the printer starts empty and that counts as
// success. A file that LoadStoredLogos cannot read returns false and leaves stored_ as it was.
// After a load, PowerOn runs again so that the automatic top logo's power-on setting read from the
// file takes effect.
bool PrinterState::LoadFlash() {
    if (statePath_.empty()) {
        return true;
    }
    auto logos = LoadStoredLogos(statePath_);
    if (!logos) {
        return false;
    }
    stored_ = std::move(*logos);
    PowerOn();
    return true;
}

// A failed save is only reported on stderr. The change stays in memory, so the printer keeps
// working with it until the process ends.
void PrinterState::Persist() {
    if (!statePath_.empty() && !SaveStoredLogos(statePath_, stored_)) {
        std::fprintf(stderr, "stampa-vprinter: cannot write the state file %s\n",
                     statePath_.c_str());
    }
}

void PrinterState::ReplaceFlash(std::vector<RasterLogo> logos) {
    stored_.flash = std::move(logos);
    Persist();
}

// Sums the row bytes of each stored graphic.
long long PrinterState::NvBytesStored() const {
    long long bytes = 0;
    for (const auto& [key, graphic] : stored_.nv)
        bytes += static_cast<long long>(graphic.rows.size());
    return bytes;
}

// Defining a key that already exists replaces its graphic and still counts as one NV write.
void PrinterState::DefineNv(const std::string& key, NvGraphic graphic) {
    stored_.nv[key] = std::move(graphic);
    ++stored_.nvWrites;
    Persist();
}

// Erasing a key that is not stored is not a write: it returns false, leaves nvWrites as it was and
// saves nothing.
bool PrinterState::DeleteNv(const std::string& key) {
    if (stored_.nv.erase(key) == 0)
        return false;
    ++stored_.nvWrites;
    Persist();
    return true;
}

// An empty NV store returns false without counting a write or saving.
bool PrinterState::DeleteAllNv() {
    if (stored_.nv.empty())
        return false;
    stored_.nv.clear();
    ++stored_.nvWrites;
    Persist();
    return true;
}

void PrinterState::SetAutoLogo(bool top, std::optional<AutoLogo> logo) {
    (top ? stored_.autoLogos.top : stored_.autoLogos.bottom) = std::move(logo);
    ++stored_.nvWrites;
    Persist();
}

// Each named event takes the last setting given for it in the list. Events not named keep their
// setting. The whole list counts as a single NV write.
void PrinterState::SetTriggers(const std::vector<std::pair<std::uint8_t, bool>>& triggers) {
    for (const auto& [event, on] : triggers)
        stored_.autoLogos.triggers[event] = on;
    ++stored_.nvWrites;
    Persist();
}

// topDue_ is set only when a top logo is stored and trigger 0x40 is present and switched on. An
// absent trigger counts as off.
void PrinterState::PowerOn() {
    const auto powerOn = stored_.autoLogos.triggers.find(0x40);
    topDue_ =
        stored_.autoLogos.top && powerOn != stored_.autoLogos.triggers.end() && powerOn->second;
}

}  // namespace vprinter
