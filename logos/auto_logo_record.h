// What Stampa itself set as the printer's automatic top and bottom logos
// (FS ( E), per link, kept beside the model's NV record in "MODEL.nv.auto":
// lines "LINK<TAB>top<TAB>KEY<TAB>ALIGN<TAB>LINES", "LINK<TAB>bottom<TAB>KEY
// <TAB>ALIGN" (KEY "-" for a setting cancelled) and "LINK<TAB>power-on<TAB>on|off";
// and the printers that stayed silent on it, by holder (logos/record_holder.h):
// "HOLDER<TAB>silent<TAB>SECONDS<TAB>FIRMWARE", when (seconds since 1970) and
// with which firmware.
//
// Where the link reads, the printer's own answer is taken instead; the record
// stands for the printer where it cannot tell (parallel, spooler), so that
// deleting the top logo's key cancels the setting first there too.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/record_lock.h"
#include "protocol/answers.h"

namespace stampa {

// What is known of one printer's automatic logos; nullopt: not known.
struct KnownAutoLogos {
    std::optional<AutoLogoSetting> top;
    std::optional<AutoLogoSetting> bottom;
    std::optional<bool> atPowerOn;
    bool operator==(const KnownAutoLogos&) const = default;
};

// A printer silent on FS ( E (most but Epson's know no such command).
struct SilentOnAutoLogos {
    long long since = 0;  // seconds since 1970
    std::string firmware;
    bool operator==(const SilentOnAutoLogos&) const = default;
};

class AutoLogoRecord {
  public:
    std::optional<SilentOnAutoLogos> Silent(const std::string& holder) const;
    void SetSilent(const std::string& holder, const std::optional<SilentOnAutoLogos>& silent);

    KnownAutoLogos Find(const std::string& link) const;
    // What the link's printer was set to; unknown parts leave the record's.
    void Merge(const std::string& link, const KnownAutoLogos& known);

    std::string Encode() const;
    static AutoLogoRecord Decode(const std::string& text);  // unreadable lines left out

  private:
    std::map<std::string, KnownAutoLogos> links_;
    std::map<std::string, SilentOnAutoLogos> silent_;
};

std::string AutoLogoFileName(const std::string& startDirectory, const std::string& model);
AutoLogoRecord LoadAutoLogoRecord(const std::string& startDirectory, const std::string& model);
// Changes the record as it is on disk now, under its lock.
RecordWrite UpdateAutoLogoRecord(const std::string& startDirectory, const std::string& model,
                                 const std::function<void(AutoLogoRecord&)>& change);

}  // namespace stampa
