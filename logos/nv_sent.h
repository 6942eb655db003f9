// What Stampa last sent as an NV graphic under each key, per printer: the
// digest of the definition (head and rows). An NV download skips a logo only
// where the printer reports the key and the digest recorded for it and the
// key is the one it would send again. Kept beside the model's NV list file in
// "MODEL.nv.sent", a text file of lines "HOLDER<TAB>KEY<TAB>DIGEST" (16 hex
// digits), so the NV list file itself keeps its format.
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

class NvSentRecord {
  public:
    std::optional<std::uint64_t> Find(const std::string& holder, const std::string& key) const;

    // `holders` now hold `digest` under `key`; no entry that may be one of
    // them keeps `key`.
    void Replace(const std::string& key, const std::vector<std::string>& holders,
                 std::uint64_t digest);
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
    std::map<std::pair<std::string, std::string>, std::uint64_t> entries_;  // (link, key)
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
