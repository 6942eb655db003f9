/*
 * Builds the table of printer profiles from JSON text, read either from the file named by
 * STAMPA_PROFILES or from the copy built into the program. ParseProfiles walks the "profiles"
 * array and skips entries with no id. It keeps each field only when it has the expected JSON type,
 * so an absent, null or mistyped value reads as not known rather than as zero. Every failure fills
 * the database's error text and leaves its profile list empty. Find then looks a profile up by id.
 */
#include "common/printer_profiles.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/bounded_file.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "common/utf8_path.h"

namespace stampa {

// data/printer-profiles.json, as the build embeds it.
extern const char* const kBuiltInProfilesText;

namespace {

using Json = nlohmann::json;

// Gives the value under key only when it has the asked type: a boolean for bool, any JSON number
// otherwise. For example, widthDots written as the string "384" comes back as nullopt. A number
// asked as int is converted by get, so a dpi of 203.9 becomes 203.
template <typename T>
std::optional<T> Known(const Json& profile, const char* key) {
    const auto it = profile.find(key);
    if (it == profile.end() || it->is_null())
        return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? std::optional<bool>(it->get<bool>()) : std::nullopt;
    } else {
        return it->is_number() ? std::optional<T>(it->get<T>()) : std::nullopt;
    }
}

// An absent or non-string value gives the empty string, which the parser treats as no id.
std::string TextOf(const Json& profile, const char* key) {
    const auto it = profile.find(key);
    return it != profile.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// A linear search. With duplicate ids the first in file order wins, and the later ones are never
// found.
const PrinterProfile* ProfileDatabase::Find(const std::string& id) const {
    for (const PrinterProfile& p : profiles) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

ProfileDatabase ParseProfiles(const std::string& text) {
    ProfileDatabase database;
    // The last argument false turns off exceptions: invalid JSON comes back as a discarded value,
    // which is checked next.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("profiles") ||
        !document["profiles"].is_array()) {
        database.error = Localize(msg::kProfilesMalformed);
        return database;
    }
    for (const Json& p : document["profiles"]) {
        if (!p.is_object() || TextOf(p, "id").empty())
            continue;  // nothing to name it by
        PrinterProfile profile;
        profile.id = TextOf(p, "id");
        profile.vendor = TextOf(p, "vendor");
        profile.name = TextOf(p, "name");
        profile.widthMm = Known<double>(p, "widthMm");
        profile.widthDots = Known<int>(p, "widthDots");
        profile.dpi = Known<int>(p, "dpi");
        profile.graphics = Known<bool>(p, "graphics");
        profile.bitImageRaster = Known<bool>(p, "bitImageRaster");
        profile.bitImageColumn = Known<bool>(p, "bitImageColumn");
        if (profile.widthDots && *profile.widthDots < 1)
            profile.widthDots.reset();  // no paper is that narrow: not known
        database.profiles.push_back(std::move(profile));
    }
    return database;
}

ProfileDatabase LoadProfiles(const std::string& path) {
    const FileCheck check = CheckFileToRead(path, kMaxProfilesFileBytes);
    // Only a non-regular or oversized file is refused here. Any other result of the check goes on
    // to the open below, whose failure reports the file as not read.
    if (check == FileCheck::NotRegular || check == FileCheck::TooLarge) {
        ProfileDatabase database;
        database.error = FileCheckRefusal(path, check, kMaxProfilesFileBytes);
        return database;
    }
    std::ifstream in(Utf8Path(path), std::ios::binary);
    std::ostringstream text;
    // Binary mode keeps the bytes as they are. An empty file also lands here, because inserting a
    // buffer that yields no characters sets failbit on text.
    if (!in || !(text << in.rdbuf())) {
        ProfileDatabase database;
        database.error = FormatText(msg::kProfilesNotRead, path.c_str());
        return database;
    }
    ProfileDatabase database = ParseProfiles(text.str());
    if (!database.error.empty())
        database.error = FormatText(msg::kProfilesNotRead, path.c_str()) + ": " + database.error;
    return database;
}

ProfileDatabase BuiltInProfiles() {
    return ParseProfiles(kBuiltInProfilesText);  // a few milliseconds; no copy kept
}

ProfileDatabase ProgramProfiles() {
    const char* file = std::getenv("STAMPA_PROFILES");
    // An unset or empty STAMPA_PROFILES selects the built-in profiles. A set one is loaded with no
    // fallback, so a bad file leaves its error in the result.
    return file != nullptr && *file != '\0' ? LoadProfiles(file) : BuiltInProfiles();
}

}  // namespace stampa
