// A printer model's paper and printer, from its printer profile
// (common/printer_profiles.h) and Stampa.ini: the paper's printable width,
// which every logo is checked against, and whether it has NV graphics.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/printer_profiles.h"
#include "protocol/printer_family.h"
#include "transfer/printer_identity.h"
#include "workflows/config_file.h"

namespace stampa {

// stampa-cli's --profile auto: the profile the printer's identity names
// (MatchProfile below), taken on connecting; until then the model's own.
inline constexpr const char* kAutoProfile = "auto";

// What a model's paper and printer allow, as far as known.
struct ModelPaper {
    std::string profile;           // the profile it comes from; empty: none
    std::optional<int> dots;       // printable width; nullopt: no width check
    std::optional<bool> graphics;  // NV graphics; nullopt: not known (allowed)
    std::optional<double> widthMm;
    bool cutter = true;  // Stampa.ini's Cutter=0: the printer cannot cut
    // The printers' command language: Stampa.ini's Family=, else ESC/POS.
    // `familyRefused`: a Family= that names no family (ESC/POS holds then).
    PrinterFamily family = PrinterFamily::EscPos;
    std::string familyRefused;
};

// The paper of `model`: `profileId` when given (stampa-cli --profile), else
// the model's [PosN] Profile= of `configuration`, else the profile named as
// the model; a Width= above 1 overrides the dots (not with `profileId`).
ModelPaper PaperOfModel(const ProfileDatabase& database, const Configuration& configuration,
                        const std::string& model, const std::string& profileId = {});

// A model or profile name that names nothing known, with the known names
// nearest to it (at most three, closest first; none when nothing is close).
struct UnknownName {
    std::string value;
    std::vector<std::string> nearest;
};

// `model` (when given) must be a model of `configuration` or a profile's id,
// and `profileId` (when given) a profile's id: a mistyped name would
// otherwise turn the paper-width checks off, or start records of a model
// that does not exist.
std::optional<UnknownName> UnknownModel(const ProfileDatabase& database,
                                        const Configuration& configuration,
                                        const std::string& model);
std::optional<UnknownName> UnknownProfile(const ProfileDatabase& database,
                                          const std::string& profileId);

// The models of `configuration` whose Profile= names no profile of
// `database`, each as "MODEL: PROFILE", in the file's order.
std::vector<std::string> ModelsWithUnknownProfiles(const ProfileDatabase& database,
                                                   const Configuration& configuration);

// The profile a printer's identity names: its model name equal to a
// profile's name or id, case and spaces ignored; of several, the one whose
// vendor is the maker. nullptr: none.
const PrinterProfile* MatchProfile(const ProfileDatabase& database,
                                   const PrinterIdentity& identity);

}  // namespace stampa
