/*
 * Saves and loads the virtual printer's stored state as one binary file: FLASH logos after a
 * magic, then the tagged NV graphics, the NV write count and the automatic logos. SaveStoredLogos
 * builds the whole file in memory and replaces it atomically. LoadStoredLogos reads the sections
 * back in the same order through Reader, which checks bounds. A tagged section may be absent when
 * the file ends just before it, so older files still load, with defaults for what they lack.
 */
#include "vprinter/flash_state.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/atomic_file.h"
#include "common/bytes.h"

namespace vprinter {
namespace {

// The FLASH logos: the magic, a count, then per logo x, y and the data. The
// NV graphics follow: their tag, a count, then per graphic the key, width,
// height and rows; then the count of NV writes: its tag and 8 bytes.
constexpr char kMagic[8] = {'S', 'T', 'V', 'P', 'F', 'L', 'S', '1'};
constexpr char kNvTag[4] = {'N', 'V', 'G', 'R'};
constexpr char kWritesTag[4] = {'N', 'V', 'W', 'R'};
// The automatic logos: their tag, then top and bottom (a flag byte 0/1, then
// key, alignment and n), then a count and the trigger pairs (event, 0/1).
constexpr char kAutoTag[4] = {'A', 'U', 'T', 'O'};

using Bytes = std::vector<unsigned char>;

void PutU16(Bytes& out, int value) {
    unsigned char field[2];
    stampa::WriteU16(field, static_cast<std::uint16_t>(value));
    out.insert(out.end(), field, field + 2);
}

void PutU32(Bytes& out, std::size_t value) {
    unsigned char field[4];
    stampa::WriteU32(field, static_cast<std::uint32_t>(value));
    out.insert(out.end(), field, field + 4);
}

// Reads through a file's bytes; every read is checked against the end.
class Reader {
  public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}
    // Has is the only bounds check, because U16 and U32 do not check; every reader below calls Has
    // first to cover the fields it then reads.
    bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    int U16() {
        at_ += 2;
        return stampa::ReadU16(&bytes_[at_ - 2]);
    }
    std::uint32_t U32() {
        at_ += 4;
        return stampa::ReadU32(&bytes_[at_ - 4]);
    }
    bool Take(std::size_t n, std::vector<std::uint8_t>& out) {
        if (!Has(n))
            return false;
        out.assign(bytes_.begin() + static_cast<long>(at_),
                   bytes_.begin() + static_cast<long>(at_ + n));
        at_ += n;
        return true;
    }
    // Consumes the n bytes only when they match; on a mismatch the position stays where it was.
    bool Tag(const char* tag, std::size_t n) {
        if (!Has(n) || std::memcmp(&bytes_[at_], tag, n) != 0)
            return false;
        at_ += n;
        return true;
    }

  private:
    const Bytes& bytes_;
    std::size_t at_ = 0;
};

bool ReadFlash(Reader& in, std::vector<RasterLogo>& logos) {
    if (!in.Tag(kMagic, sizeof kMagic) || !in.Has(4)) {
        return false;
    }
    const std::uint32_t count = in.U32();
    // Reading stops after 255 logos whatever the count says, and any bytes after them are read as
    // the next section.
    for (std::uint32_t i = 0; i < count && i < 255; ++i) {
        if (!in.Has(4)) {
            return false;
        }
        RasterLogo logo;
        logo.xBytes = in.U16();
        logo.yBands = in.U16();
        // Each logo's data is xBytes * yBands * 8 bytes; for example, x 2 and y 3 take 48 bytes.
        if (!in.Take(static_cast<std::size_t>(logo.xBytes) * logo.yBands * 8, logo.data)) {
            return false;
        }
        logos.push_back(std::move(logo));
    }
    return true;
}

bool ReadNv(Reader& in, NvGraphics& nv) {
    if (in.AtEnd()) {
        return true;  // a file from before NV graphics were kept
    }
    if (!in.Tag(kNvTag, sizeof kNvTag) || !in.Has(4)) {
        return false;
    }
    const std::uint32_t count = in.U32();
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!in.Has(6)) {
            return false;
        }
        std::vector<std::uint8_t> key;
        in.Take(2, key);
        NvGraphic graphic;
        graphic.width = in.U16();
        graphic.height = in.U16();
        // The row data is RowBytes() times the height just read, and a file too short for it fails
        // here.
        if (!in.Take(graphic.RowBytes() * static_cast<std::size_t>(graphic.height), graphic.rows)) {
            return false;
        }
        // If a key appears twice, the later graphic is the one kept.
        nv[std::string(key.begin(), key.end())] = std::move(graphic);
    }
    return true;
}

bool ReadNvWrites(Reader& in, long long& writes) {
    if (in.AtEnd()) {
        return true;  // a file from before NV writes were counted
    }
    if (!in.Tag(kWritesTag, sizeof kWritesTag) || !in.Has(8)) {
        return false;
    }
    const std::uint32_t low = in.U32();
    // The count is stored as low and high 32-bit halves; for example, 2^32 + 5 writes are stored
    // as 5 and then 1.
    writes = static_cast<long long>(low) | static_cast<long long>(in.U32()) << 32;
    return true;
}

void PutAutoLogo(Bytes& out, const std::optional<AutoLogo>& logo) {
    // A flag byte of 0 means no logo and nothing follows it; a 1 is followed by the key bytes, the
    // alignment and the lines, each as one byte.
    out.push_back(logo ? 1 : 0);
    if (logo) {
        out.insert(out.end(), logo->key.begin(), logo->key.end());
        out.push_back(static_cast<unsigned char>(logo->align));
        out.push_back(static_cast<unsigned char>(logo->lines));
    }
}

bool ReadAutoLogo(Reader& in, std::optional<AutoLogo>& logo) {
    std::vector<std::uint8_t> flag, fields;
    if (!in.Take(1, flag) || flag[0] > 1)
        return false;
    if (flag[0] == 0)
        return true;
    // Four bytes: two key bytes, the alignment (only 0 to 2 accepted) and n.
    if (!in.Take(4, fields) || fields[2] > 2)
        return false;
    logo = AutoLogo{std::string(fields.begin(), fields.begin() + 2), fields[2], fields[3]};
    return true;
}

bool ReadAutoLogos(Reader& in, AutoLogos& autoLogos) {
    if (in.AtEnd())
        return true;  // a file from before the automatic logos
    std::vector<std::uint8_t> count, pair;
    if (!in.Tag(kAutoTag, sizeof kAutoTag) || !ReadAutoLogo(in, autoLogos.top) ||
        !ReadAutoLogo(in, autoLogos.bottom) || !in.Take(1, count))
        return false;
    // The pairs read are merged over the default triggers, so events missing from the file keep
    // their defaults and a repeated event keeps its last setting.
    for (int i = 0; i < count[0]; ++i) {
        if (!in.Take(2, pair) || pair[1] > 1)
            return false;
        autoLogos.triggers[pair[0]] = pair[1] == 1;
    }
    return true;
}

}  // namespace

bool SaveStoredLogos(const std::string& path, const StoredLogos& logos) {
    // Sections are written in the order the loader reads them; reordering them would stop existing
    // files from loading.
    Bytes out(kMagic, kMagic + sizeof kMagic);
    PutU32(out, logos.flash.size());
    for (const RasterLogo& logo : logos.flash) {
        PutU16(out, logo.xBytes);
        PutU16(out, logo.yBands);
        out.insert(out.end(), logo.data.begin(), logo.data.end());
    }
    out.insert(out.end(), kNvTag, kNvTag + sizeof kNvTag);
    PutU32(out, logos.nv.size());
    for (const auto& [key, graphic] : logos.nv) {
        out.insert(out.end(), key.begin(), key.end());
        PutU16(out, graphic.width);
        PutU16(out, graphic.height);
        out.insert(out.end(), graphic.rows.begin(), graphic.rows.end());
    }
    out.insert(out.end(), kWritesTag, kWritesTag + sizeof kWritesTag);
    PutU32(out, static_cast<std::size_t>(logos.nvWrites & 0xFFFFFFFF));
    PutU32(out, static_cast<std::size_t>(logos.nvWrites >> 32));
    out.insert(out.end(), kAutoTag, kAutoTag + sizeof kAutoTag);
    PutAutoLogo(out, logos.autoLogos.top);
    PutAutoLogo(out, logos.autoLogos.bottom);
    // The trigger count takes one byte, matching the single count byte the loader reads.
    out.push_back(static_cast<unsigned char>(logos.autoLogos.triggers.size()));
    for (const auto& [event, on] : logos.autoLogos.triggers) {
        out.push_back(event);
        out.push_back(on ? 1 : 0);
    }
    return stampa::ReplaceFileAtomically(path, out);
}

std::optional<StoredLogos> LoadStoredLogos(const std::string& path) {
    std::error_code error;
    // A missing file is an empty state, not an error; an error from exists is treated as missing
    // too.
    if (!std::filesystem::exists(path, error)) {
        return StoredLogos{};
    }
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as no bytes and then fails the magic check.
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Reader reader(bytes);
    StoredLogos logos;
    // The sections are read in file order, and the first one that fails makes the whole load
    // nullopt, dropping whatever was already read.
    if (!ReadFlash(reader, logos.flash) || !ReadNv(reader, logos.nv) ||
        !ReadNvWrites(reader, logos.nvWrites) || !ReadAutoLogos(reader, logos.autoLogos)) {
        return std::nullopt;
    }
    return logos;
}

}  // namespace vprinter
