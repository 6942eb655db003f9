// Writing one key of Stampa.ini, leaving every other byte of the file as the
// operator wrote it (its comments, its order, its encoding and line ends).
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/bounded_file.h"
#include "common/utf8_path.h"
#include "workflows/config_file.h"

namespace stampa {
namespace {

// isspace also removes \r and \n, so lines that still carry their line ends compare by content.
std::string Trimmed(const std::string& s) {
    std::size_t from = 0, to = s.size();
    while (from < to && std::isspace(static_cast<unsigned char>(s[from])))
        ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(s[to - 1])))
        --to;
    return s.substr(from, to - from);
}

// The comparison ignores ASCII case, byte by byte, as the profile readers do for section and key
// names.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The lines of the text, each with its own line end.
std::vector<std::string> Lines(const std::string& text) {
    // e.g. "a\nb" gives "a\n" and "b". Empty text gives no lines, and no element is ever an empty
    // string.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// The section a "[name]" line opens; nothing for another line.
bool SectionOf(const std::string& line, std::string& name) {
    // Text after ']' is ignored and the name is trimmed, e.g. "[ Pos2 ] ;x" gives Pos2.
    const std::string t = Trimmed(line);
    if (t.size() < 2 || t.front() != '[' || t.find(']') == std::string::npos)
        return false;
    name = Trimmed(t.substr(1, t.find(']') - 1));
    return true;
}

// Comment lines starting with ';' or '#' never match; the key is compared ignoring case.
bool IsKeyLine(const std::string& line, const std::string& key) {
    const std::string t = Trimmed(line);
    if (t.empty() || t[0] == ';' || t[0] == '#')
        return false;
    const std::size_t equals = t.find('=');
    return equals != std::string::npos && SameName(Trimmed(t.substr(0, equals)), key);
}

std::string WithKey(const std::string& text, const std::string& section, const std::string& key,
                    const std::string& value) {
    // If any CRLF appears, every added line ends with CRLF; otherwise it ends with LF.
    const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string entry = key + "=" + value + eol;
    std::vector<std::string> lines = Lines(text);
    // A last line without its line end gets one only when a line follows it.
    const auto endLineBefore = [&](std::size_t at) {
        // Lines never yields an empty string, so back() always has a character to read.
        if (at > 0 && lines[at - 1].back() != '\n')
            lines[at - 1] += eol;
    };
    // The first occurrence of the section counts, as readers take it.
    std::size_t first = lines.size(), end = lines.size();
    std::string name;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!SectionOf(lines[i], name))
            continue;
        // Once the section is found, the next section line of any name ends it, including a repeat
        // of the same name.
        if (first == lines.size() && SameName(name, section)) {
            first = i;
        } else if (first != lines.size()) {
            end = i;
            break;
        }
    }
    // A missing section is appended at the file's end with the key under it.
    if (first == lines.size()) {
        endLineBefore(lines.size());
        lines.push_back("[" + section + "]" + eol);
        lines.push_back(entry);
    } else {
        // insertAt follows the last non-blank line of the section, e.g. for "[A]", "x=1", "",
        // "[B]" the key goes after x=1 and before the blank line.
        std::size_t insertAt = first + 1;
        bool replaced = false;
        // Only the first matching key line is replaced; any later duplicates stay as they are.
        for (std::size_t i = first + 1; i < end && !replaced; ++i) {
            if (IsKeyLine(lines[i], key)) {
                lines[i] = entry;
                replaced = true;
            } else if (!Trimmed(lines[i]).empty()) {
                insertAt = i + 1;
            }
        }
        if (!replaced) {
            endLineBefore(insertAt);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
        }
    }
    std::string out;
    for (const std::string& line : lines)
        out += line;
    return out;
}

}  // namespace

bool WriteConfigurationValue(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& value) {
    std::string text;
    const FileCheck check = CheckFileToRead(path, kMaxRecordFileBytes);
    // A readable file must be read whole; a missing file starts as empty text, and any other check
    // result refuses the write.
    if (check == FileCheck::Readable) {
        text = ReadRecordText(path);
        std::error_code error;
        const auto size = std::filesystem::file_size(Utf8Path(path), error);
        if (error || text.size() != size)
            return false;  // not read whole: writing would lose the rest
    } else if (check != FileCheck::Missing) {
        return false;
    }
    const std::string out = WithKey(text, section, key, value);
    // The whole file is replaced in one step, so a failed write leaves the old file in place.
    return ReplaceFileAtomically(path, std::vector<unsigned char>(out.begin(), out.end()));
}

}  // namespace stampa
