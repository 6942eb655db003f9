// Stored-logo list files: per printer model, the logos last downloaded into the
// printer's FLASH, kept between runs.
//
// A file is a header record and one record per logo, 796 bytes each, with the
// text fields in the Chinese code page, written as a text stream: every 0x0A
// byte of a record stands on disk as 0D 0A. Files written by earlier versions
// of the program read back unchanged, and the other way round.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "common/record_lock.h"
#include "logos/logo_list.h"
#include "logos/logo_store.h"

namespace stampa {

inline constexpr std::size_t kLogoRecordSize = 796;
inline constexpr std::size_t kRecordNameField = 256;
inline constexpr std::size_t kRecordPathField = 260;

// The file of a printer model: the start directory, "/", the model name;
// empty when the model's name is no valid name (logos/model_name.h), so
// nothing is opened outside the working folder.
std::string StoredLogoFileName(const std::string& startDirectory, const std::string& model);

// "MODEL.unknown" beside the model's file: the printers of the model whose
// FLASH content is unknown, one holder a line (logos/record_holder.h) under a
// heading; a mark of earlier versions (no heading) stands for every printer.
// A printer is marked (under the list file's lock) before the first byte of
// its FLASH download goes out, and forgotten once the list of a completed
// download to it is written; the file goes with the last printer it names.
// Mark: fails when it cannot be written (nothing may be sent then). Forget:
// called while the list file's lock is held. FlashUnknown: for `holder` —
// a mark that may be of the same printer counts — or, with no holder, for
// any printer of the model.
RecordWrite MarkFlashUnknown(const std::string& startDirectory, const std::string& model,
                             const std::string& holder);
void ForgetFlashUnknown(const std::string& startDirectory, const std::string& model,
                        const std::string& holder);
bool FlashUnknown(const std::string& startDirectory, const std::string& model,
                  const std::string& holder = {});

// Writes the store's FlashLogos to `fileName`, replacing the file whole. 1
// when written; 0 when FlashLogos is empty (the file is not touched) or the
// file cannot be written (an existing file stays as it was).
int SaveLogoList(const LogoStore& logos, const std::string& fileName);

// Appends the file's entries to the store's StoredFlashLogos. 1 on success
// (also for a negative count); 0 when the file cannot be opened or its count is 0.
int LoadLogoList(LogoStore& logos, const std::string& fileName);

// The same two for any list.
int SaveLogoListFrom(const CLogoList& list, const std::string& fileName);
int LoadLogoListInto(CLogoList& list, const std::string& fileName);

// Empties StoredFlashLogos, reads it from the file of the store's model when a
// model is chosen and the FLASH of `holder`'s printer (any printer's, with no
// holder) is not marked unknown (StoredFlashUnknown), and sets
// StoredListLoaded whether or not the file could be read.
void ReloadStoredFlashLogos(LogoStore& logos, const std::string& holder = {});

// The file's bytes as they go to disk for the given entries (records, then the
// line-end translation). Exposed for tests and tools that build such files.
// The conversion-mode field is written as 0 unless `keepModes`.
std::vector<unsigned char> EncodeLogoListFile(const std::vector<LogoEntry>& entries,
                                              bool keepModes = false);

}  // namespace stampa
