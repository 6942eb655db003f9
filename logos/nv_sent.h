// What Stampa last sent as an NV graphic under each key, per printer: the
// digest of the definition (head and rows), and the logo's name and size. An
// NV download skips a logo only where the printer reports the key and the
// digest recorded for it and the key is the one it would send again; the
// printer's keys are named from it. Kept beside the model's NV list file in
// "MODEL.nv.sent", a text file of lines "HOLDER<TAB>KEY<TAB>DIGEST" (16 hex
// digits) and then, where known, "<TAB>WIDTH<TAB>HEIGHT<TAB>NAME", so the NV
// list file itself (the model's, as the last download left it) keeps its format.
//
// The holder is the printer where it told who it is, else the link
// (logos/record_holder.h). Several printers share a model and a printer may be
// reached over several links: a key sent to one printer is forgotten for
// every entry that may be the same printer — every link's, and every one's
// where it was sent over a link that could not tell — but never for another
// printer that told who it is. Anything unsure is forgotten rather than kept:
// a forgotten entry costs one definition sent again, a wrong one a logo never
// updated.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/record_lock.h"

namespace stampa {

// The logo sent under a key: its name as picked, and its size in dots.
struct NvSentLogo {
    std::string name;  // empty: not known (a line of an earlier version)
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const NvSentLogo&) const = default;
};

class NvSentRecord {
  public:
    std::optional<std::uint64_t> Find(const std::string& holder, const std::string& key) const;
    // The logos `holder` holds by key, as sent to it.
    std::map<std::string, NvSentLogo> LogosOf(const std::string& holder) const;

    // `holders` now hold `digest` (`logo`) under `key`; no entry that may be
    // one of them keeps `key`.
    void Replace(const std::string& key, const std::vector<std::string>& holders,
                 std::uint64_t digest, const NvSentLogo& logo = {});
    // `key` is written or deleted on `holder`'s printer: every entry that may
    // be that printer forgets it.
    void Forget(const std::string& key, const std::string& holder);
    // Every key of `holder`'s printer goes ("delete all").
    void ForgetAllOf(const std::string& holder);

    std::string Encode() const;
    // Lines that cannot be read are left out (they only cost a definition).
    static NvSentRecord Decode(const std::string& text);

    bool operator==(const NvSentRecord&) const = default;

  private:
    struct Sent {
        std::uint64_t digest = 0;
        NvSentLogo logo;
        bool operator==(const Sent&) const = default;
    };
    std::map<std::pair<std::string, std::string>, Sent> entries_;  // (holder, key)
};

std::string NvSentFileName(const std::string& startDirectory, const std::string& model);

// The model's record; empty for no model, a missing or unreadable file.
NvSentRecord LoadNvSent(const std::string& startDirectory, const std::string& model);

// Changes the model's record as it is on disk now, under the record's lock:
// another process's changes made meanwhile (its own links' entries) stay, and
// no process writes back a copy it read before. On failure the file is as it was.
RecordWrite UpdateNvSent(const std::string& startDirectory, const std::string& model,
                         const std::function<void(NvSentRecord&)>& change);

}  // namespace stampa
