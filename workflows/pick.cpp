#include "workflows/pick.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/reason_text.h"
#include "common/text_format.h"
#include "common/utf8_path.h"
#include "logos/bitmap_reader.h"
#include "logos/logo_store.h"
#include "logos/picture_import.h"
#include "transfer/session.h"

namespace stampa {
namespace {

std::string CacheOf(const LogoStore& logos) {
    return logos.PictureCache.empty() ? PictureCacheFolder(logos.StartDirectory)
                                      : logos.PictureCache;
}

// The first check says why a file cannot be opened; the second would only
// say it again.
bool IsLogoFile(const OperatorChannel& channel, const std::string& path) {
    return IsMonoBitmap(path, channel) || IsTrueColorBitmap(path);
}

// A file the BMP checks decide about: a BMP of 1 or 24 bits, or no picture
// at all (the checks then say what they always said).
bool ForTheBmpChecks(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    unsigned char head[kBitmapHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const auto got = static_cast<std::size_t>(in.gcount());
    const PictureFormat format = SniffPictureFormat(head, got);
    if (format == PictureFormat::Unknown)
        return true;
    if (format != PictureFormat::Bmp || got < kBitmapHeaderBytes)
        return format == PictureFormat::Bmp;
    const std::uint16_t bits = ParseBitmapHeader(head).bitCount;
    return bits == 1 || bits == 24;
}

// Why a picture could not be brought in, naming the file.
void RefusePicture(const OperatorChannel& channel, const std::string& file,
                   const ImportOutcome& o) {
    const std::string name = Utf8FileName(file);
    if (o.cannotOpen)
        ShowInformation(channel, FormatText(msg::kPictureCannotOpen, name.c_str()));
    else if (o.error == PictureError::TooManyPixels)
        ShowInformation(channel, FormatText(msg::kPictureTooManyPixels, name.c_str(),
                                            o.claimedWidth, o.claimedHeight));
    else if (o.error == PictureError::TooLargeForALogo)
        ShowInformation(channel, FormatText(msg::kPictureTooLargeForALogo, name.c_str(),
                                            static_cast<long long>(o.claimedWidth),
                                            static_cast<long long>(o.claimedHeight), kMaxLogoWidth,
                                            kMaxLogoHeight));
    else if (o.notWritten)
        ShowInformation(channel, FormatText(msg::kPictureCacheNotWritten, o.path.c_str()));
    else
        ShowInformation(channel, FormatText(msg::kPictureDamaged, name.c_str()));
}

// A file that is missing, or cannot be read at all (a folder, no
// permission), is named once with its cause; a BMP larger than any logo is
// named with its size and the limit. True when the operator was told.
bool RefusedBeforeReading(const OperatorChannel& channel, const std::string& path) {
    const std::string name = Utf8FileName(path);
    std::error_code error;
    if (!std::filesystem::exists(Utf8Path(path), error)) {
        ShowInformation(channel, FormatText(msg::kPictureMissing, name.c_str()));
        return true;
    }
    if (std::filesystem::is_directory(Utf8Path(path), error)) {
        ShowInformation(channel, FormatText(msg::kPictureIsFolder, name.c_str()));
        return true;
    }
    if (!std::filesystem::is_regular_file(Utf8Path(path),
                                          error)) {  // a device, a FIFO: never opened
        ShowInformation(channel, FormatText(msg::kPictureCannotOpen, name.c_str()));
        return true;
    }
    errno = 0;
    std::FILE* file = OpenUtf8File(path, "rb");
    if (file == nullptr) {  // no permission, most often
        ShowInformation(channel, FormatText(msg::kPictureUnreadable, name.c_str(),
                                            ReasonText(errno != 0 ? errno : EACCES).c_str()));
        return true;
    }
    std::fclose(file);
    if (const std::string tooLarge = TooLargeForALogo(path); !tooLarge.empty()) {
        ShowInformation(channel, tooLarge);
        return true;
    }
    // A BMP cut short would be converted and sent with its missing rows black.
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(Utf8Path(path), sizeError);
    const auto h = ReadBitmapHeader(path);
    if (const long long missing =
            h && !sizeError ? MissingPixelBytes(*h, static_cast<long long>(bytes)) : 0;
        missing > 0) {
        ShowInformation(channel, FormatText(msg::kBitmapIncomplete, name.c_str(), missing));
        return true;
    }
    return false;
}

// The file the logo is read from: the BMP picked, or another picture's 24-bit
// BMP in the cache. Nothing when refused; `told` says whether the operator
// has been told why already.
std::optional<std::string> LogoFileOf(const Session& session, const std::string& path, bool& told) {
    told = true;
    if (RefusedBeforeReading(session.channel, path))
        return std::nullopt;
    if (ForTheBmpChecks(path)) {
        if (!IsLogoFile(session.channel, path)) {
            told = false;  // a BMP of another kind, or no picture: the caller's hint
            return std::nullopt;
        }
        if (!IsTrueColorBitmap(path))
            return path;  // 1-bit: sent as it is, nothing is made of it
        // A 24-bit BMP is converted from a copy in the cache, so the
        // conversions land there and not among the operator's pictures.
        const std::string cache = CacheOf(session.logos);
        if (Utf8Path(path).parent_path() == Utf8Path(cache))
            return path;
        const ImportOutcome copied = CopyIntoCache(path, cache);
        if (!copied.Ok()) {
            RefusePicture(session.channel, path, copied);
            return std::nullopt;
        }
        return copied.path;
    }
    const ImportOutcome imported = ImportPicture(path, CacheOf(session.logos));
    if (!imported.Ok()) {
        RefusePicture(session.channel, path, imported);
        return std::nullopt;
    }
    if (!IsLogoFile(session.channel, imported.path))
        return std::nullopt;
    return imported.path;
}

void Append(LogoStore& logos, const std::string& picked, const std::string& path) {
    const int position = logos.SelectedCount;
    const std::string name = Utf8FileName(picked);
    logos.SelectedLogos.Append(position, name, path, path, 0, 0, 0, 0);
    if (picked != path)
        logos.SelectedLogos.SetSource(position, picked);
    ReadBitmapGeometry(logos.SelectedLogos, position);
    logos.SelectedBytes =
        logos.SelectedBytes + static_cast<std::int32_t>(logos.SelectedLogos.GetSize(position));
    logos.SelectedCount = logos.SelectedCount + 1;
}

bool AlreadyPicked(const LogoStore& logos, const std::string& path) {
    const auto entries = logos.SelectedLogos.Entries();
    return std::any_of(entries.begin(), entries.end(), [&path](const LogoEntry& e) {
        return (e.source.empty() ? e.path : e.source) == path;
    });
}

// "已在列表中：a.bmp、b.bmp" on the status line.
void ReportAlreadyPicked(const OperatorChannel& channel, const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : Localize(msg::kStatusSeparator)) + name;
    ReportOutcome(channel, FormatText(msg::kAlreadyPickedFormat, joined.c_str()));
}

void RemoveRow(LogoStore& logos, int row) {
    logos.SelectedBytes =
        logos.SelectedBytes - static_cast<std::int32_t>(logos.SelectedLogos.GetSize(row));
    logos.SelectedCount = logos.SelectedCount - 1;
    if (logos.CurrentLogo == row) {
        logos.CurrentLogo = -1;
    } else if (logos.CurrentLogo > row) {
        logos.CurrentLogo = logos.CurrentLogo - 1;
    }
    logos.SelectedLogos.RemoveAt(row);
}

}  // namespace

std::optional<std::string> LogoFileInCache(const LogoStore& logos, const std::string& picked) {
    const auto h = ReadBitmapHeader(picked);
    const bool bmp = h && h->fileType == kBitmapFileType;
    const bool inCache =
        Utf8Path(picked).parent_path() == Utf8Path(CacheOf(logos));  // a record of earlier versions
    if (bmp && (h->bitCount == 1 || inCache))
        return picked;
    const ImportOutcome o = bmp && h->bitCount == 24 ? CopyIntoCache(picked, CacheOf(logos))
                                                     : ImportPicture(picked, CacheOf(logos));
    return o.Ok() ? std::optional(o.path) : std::nullopt;
}

std::string TooLargeForALogo(const std::string& path) {
    const auto h = ReadBitmapHeader(path);
    if (!h || h->fileType != kBitmapFileType || (h->bitCount != 1 && h->bitCount != 24) ||
        (h->width <= kMaxLogoWidth && std::llabs(std::int64_t{h->height}) <= kMaxLogoHeight))
        return {};
    const std::string name = Utf8FileName(path);
    return FormatText(msg::kPictureTooLargeForALogo, name.c_str(), static_cast<long long>(h->width),
                      static_cast<long long>(std::llabs(std::int64_t{h->height})), kMaxLogoWidth,
                      kMaxLogoHeight);
}

bool PickChangesAllowed(const Session& session) {
    return session.DownloadIdle;
}

bool CanPickMore(const LogoStore& logos) {
    return logos.SelectedCount < kMaxPickedLogos;
}

PickOutcome PickLogos(Session& session, const std::vector<std::string>& files, bool oncePerFile) {
    PickOutcome outcome;
    if (!PickChangesAllowed(session)) {
        return outcome;
    }
    for (const std::string& file : files) {
        if (!CanPickMore(session.logos)) {
            ++outcome.dropped;
            continue;
        }
        const std::string path =
            Utf8Of(std::filesystem::absolute(Utf8Path(file)).lexically_normal());
        if (oncePerFile && AlreadyPicked(session.logos, path)) {
            outcome.alreadyPicked.push_back(Utf8FileName(path));
            continue;
        }
        bool told = false;
        const std::optional<std::string> logo = LogoFileOf(session, path, told);
        if (!logo) {
            if (!told)
                ShowInformation(session.channel, msg::kNotABitmapForUs);
            outcome.refused.push_back(file);
            continue;
        }
        Append(session.logos, path, *logo);
        ++outcome.added;
    }
    session.logos.LogosPicked = true;
    session.logos.CurrentLogo = session.logos.SelectedCount >= 1 ? 0 : -1;
    // A new pick says what it left out, or clears what the last one said.
    if (!outcome.alreadyPicked.empty())
        ReportAlreadyPicked(session.channel, outcome.alreadyPicked);
    else if (oncePerFile)
        ReportOutcome(session.channel, std::string());
    return outcome;
}

RemoveOutcome RemoveLogos(Session& session, std::vector<int> rows) {
    if (!PickChangesAllowed(session)) {
        return RemoveOutcome::NotNow;
    }
    const int count = session.logos.SelectedCount;
    std::erase_if(rows, [count](int row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty()) {
        ShowInformation(session.channel, msg::kSelectRowsToDelete);
        return RemoveOutcome::NothingSelected;
    }
    if (!AskOkCancel(session.channel, rows.size() == 1 ? msg::kAskDeleteOne : msg::kAskDeleteAll)) {
        return RemoveOutcome::Cancelled;
    }
    // From the last row down, so the rows still to visit keep their positions.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        RemoveRow(session.logos, *it);
    }
    ReportOutcome(session.channel, std::string());  // what the last pick said is past
    return RemoveOutcome::Removed;
}

}  // namespace stampa
