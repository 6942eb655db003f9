/*
 * Resolves a printer model into the paper and printer facts that the width and graphics checks
 * use, and helps when a name is wrong. PaperOfModel finds the model's entry in the configuration,
 * chooses a profile id and copies that profile's width and graphics. It then lays the entry's
 * cutter, family and width on top. UnknownModel and UnknownProfile suggest up to three close
 * names, measured by a case-insensitive edit distance. MatchProfile finds the profile that a
 * printer's reported identity names, ignoring case, spaces and tabs.
 */
#include "workflows/printer_profiles.h"

#include <algorithm>
#include <cctype>

namespace stampa {
namespace {

// Edits (insert, delete, replace one character) from `a` to `b`, letters
// compared without case: "RP-82O" is one edit from "RP-820".
std::size_t EditDistance(const std::string& a, const std::string& b) {
    // Keeps a single row of the dynamic program: row[j] is the distance from a's first i
    // characters to b's first j, and `diagonal` holds the previous row's row[j-1]. Row 0 is j
    // insertions.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The three choices are delete, insert, or keep/replace, and a match adds nothing;
            // "ab" to "abc" ends with row[3] = 1.
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + !same});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

// The known names closest to `value`: at most three, within half its length.
std::vector<std::string> Nearest(const std::string& value, std::vector<std::string> known) {
    // The limit is at least 2 even for short names: "RP8" (length 3) allows 2 edits, and "TM-T88V"
    // (length 7) allows 3.
    const std::size_t limit = std::max<std::size_t>(2, value.size() / 2);
    std::vector<std::pair<std::size_t, std::string>> scored;
    for (std::string& name : known) {
        const std::size_t d = EditDistance(value, name);
        if (d <= limit)
            scored.emplace_back(d, std::move(name));
    }
    // A stable sort keeps the input order among equal distances, so configured models come before
    // profile ids at the same distance.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<std::string> nearest;
    for (std::size_t i = 0; i < scored.size() && nearest.size() < 3; ++i) {
        // A name that is both a configured model and a profile id is offered once.
        if (std::find(nearest.begin(), nearest.end(), scored[i].second) == nearest.end())
            nearest.push_back(scored[i].second);
    }
    return nearest;
}

std::vector<std::string> ProfileIds(const ProfileDatabase& database) {
    std::vector<std::string> ids;
    for (const PrinterProfile& p : database.profiles)
        ids.push_back(p.id);
    return ids;
}

}  // namespace

ModelPaper PaperOfModel(const ProfileDatabase& database, const Configuration& configuration,
                        const std::string& model, const std::string& profileId) {
    const PrinterModelEntry* entry = nullptr;
    for (const PrinterModelEntry& m : configuration.models) {
        if (m.name == model) {
            entry = &m;
            break;
        }
    }
    // "auto" counts as no profile given, so the model's own profile and the Width= override both
    // apply.
    const std::string given = profileId == kAutoProfile ? std::string() : profileId;
    std::string id = given;
    if (id.empty())
        id = entry != nullptr && !entry->profile.empty() ? entry->profile : model;
    ModelPaper paper;
    // An id that no profile has leaves the profile empty and dots, graphics and widthMm unset, so
    // no width check follows.
    if (const PrinterProfile* p = database.Find(id)) {
        paper.profile = p->id;
        paper.dots = p->widthDots;
        paper.graphics = p->graphics;
        paper.widthMm = p->widthMm;
    }
    // A model absent from the configuration keeps the cutter.
    paper.cutter = entry == nullptr || entry->cutter;
    if (entry != nullptr && !entry->family.empty()) {
        if (const auto family = FamilyNamed(entry->family))
            paper.family = *family;
        else
            paper.familyRefused = entry->family;
    }
    // A Width= of 0 or 1 is ignored, and with an explicit profile the profile's own width stands.
    if (given.empty() && entry != nullptr && entry->width > 1)
        paper.dots = entry->width;  // Stampa.ini's Width= names the paper actually loaded
    return paper;
}

std::optional<UnknownName> UnknownModel(const ProfileDatabase& database,
                                        const Configuration& configuration,
                                        const std::string& model) {
    // An empty name asks nothing, and a name that is a profile id is already known.
    if (model.empty() || database.Find(model) != nullptr)
        return std::nullopt;
    std::vector<std::string> known;
    for (const PrinterModelEntry& m : configuration.models) {
        // A configured model is known even when no profile has its name.
        if (m.name == model)
            return std::nullopt;
        known.push_back(m.name);
    }
    const std::vector<std::string> ids = ProfileIds(database);
    known.insert(known.end(), ids.begin(), ids.end());
    return UnknownName{model, Nearest(model, std::move(known))};
}

std::optional<UnknownName> UnknownProfile(const ProfileDatabase& database,
                                          const std::string& profileId) {
    // Empty and "auto" are both valid profile choices.
    if (profileId.empty() || profileId == kAutoProfile || database.Find(profileId) != nullptr)
        return std::nullopt;
    return UnknownName{profileId, Nearest(profileId, ProfileIds(database))};
}

std::vector<std::string> ModelsWithUnknownProfiles(const ProfileDatabase& database,
                                                   const Configuration& configuration) {
    std::vector<std::string> models;
    for (const PrinterModelEntry& m : configuration.models) {
        if (!m.profile.empty() && database.Find(m.profile) == nullptr)
            models.push_back(m.name + ": " + m.profile);
    }
    return models;
}

namespace {

std::string Folded(const std::string& text) {
    std::string folded;
    for (const char c : text) {
        if (c != ' ' && c != '\t')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

}  // namespace

const PrinterProfile* MatchProfile(const ProfileDatabase& database,
                                   const PrinterIdentity& identity) {
    // Only spaces and tabs are dropped, so "TM T88V" folds to "tmt88v": it matches a profile named
    // "TMT88V" but not one named "TM-T88V".
    const std::string model = Folded(identity.model);
    if (model.empty())
        return nullptr;
    const PrinterProfile* best = nullptr;
    for (const PrinterProfile& p : database.profiles) {
        if (Folded(p.name) != model && Folded(p.id) != model)
            continue;
        // A match whose vendor equals the maker wins at once; otherwise the first match in
        // database order is kept. An empty vendor also equals an empty maker.
        if (Folded(p.vendor) == Folded(identity.maker))
            return &p;
        best = best == nullptr ? &p : best;
    }
    return best;
}

}  // namespace stampa
