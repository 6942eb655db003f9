/*
 * Builds each command as a byte vector from checked parameters. Builders that return an optional
 * return nothing whenever a parameter falls outside what the command's bytes can carry. Multi-byte
 * counts and sizes are written low byte first. The FS ( E builders share AutoLogoCommand, which
 * writes the pL pH parameter count. AutoLogoTriggersCommand overwrites that count after appending
 * its pairs.
 */
#include "protocol/commands.h"

#include <cstdint>
#include <initializer_list>

namespace stampa {
namespace {

bool ValidMode(int mode) {
    // These are the ScalingMode values 0..3, the only m bytes FS p, GS /, GS v 0 and function 69
    // take.
    return mode >= kNormalSize && mode <= kDoubleWidthAndHeight;
}

bool ValidNvNumber(int number) {
    // Numbers 1..99 always have two decimal digits, which become the key.
    return number >= 1 && number <= kMaxNvNumber;
}

// The key code of NV logo n: its two decimal digits.
void AppendNvKey(Bytes& bytes, int number) {
    // This is only called after ValidNvNumber, so the key always has two bytes.
    const std::string key = NvKeyOf(number);
    bytes.insert(bytes.end(), key.begin(), key.end());
}

// This writes `width` bytes, lowest first. For example 0x012345 at width 4 gives 45 23 01 00, and
// higher bytes beyond the width are dropped.
void AppendLittleEndian(Bytes& bytes, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

namespace {
// The order matches LogoAlign's values 0..2, so an enum value indexes its name.
const char* const kAlignNames[] = {"left", "center", "right"};
}  // namespace

const char* LogoAlignName(LogoAlign align) {
    const int n = static_cast<int>(align);
    // Values outside 0..2 fall back to "left" rather than reading past the array.
    return kAlignNames[n >= 0 && n <= 2 ? n : 0];
}

std::optional<LogoAlign> LogoAlignNamed(const std::string& name) {
    for (int i = 0; i < 3; ++i) {
        // Matching is exact and case-sensitive, so "Left" is not found.
        if (name == kAlignNames[i])
            return static_cast<LogoAlign>(i);
    }
    return std::nullopt;
}

Bytes InitializeCommand() {
    return {ESC, '@'};
}
Bytes LineFeedCommand() {
    return {LF};
}
Bytes FeedAndCutCommand() {
    return {GS, 'V', 66, 0};
}
Bytes JustificationCommand(LogoAlign align) {
    return {ESC, 'a', static_cast<unsigned char>(align)};
}
Bytes FormFeedCommand() {
    return {FF};
}
Bytes CancelCommand() {
    return {CAN};
}
Bytes StatusRequestCommand() {
    return {GS, 'r', 1};
}

std::optional<Bytes> PrintFlashLogoCommand(int mode, int number) {
    if (number < 1 || number > 255 || !ValidMode(mode)) {
        return std::nullopt;
    }
    return Bytes{FS, 'p', static_cast<unsigned char>(number), static_cast<unsigned char>(mode)};
}

std::optional<Bytes> SelectRamLogoCommand(int number) {
    if (number < 0 || number > 8) {
        return std::nullopt;
    }
    return Bytes{GS, '#', static_cast<unsigned char>(number)};
}

std::optional<Bytes> PrintRamLogoCommand(int mode) {
    if (!ValidMode(mode)) {
        return std::nullopt;
    }
    return Bytes{GS, '/', static_cast<unsigned char>(mode)};
}

std::optional<Bytes> VerticalOffsetCommand(int value) {
    if (value < 0 || value > 65535) {
        return std::nullopt;
    }
    // The value is split into low and high bytes; for example 300 gives 2C 01.
    return Bytes{GS, '\\', static_cast<unsigned char>(value % 256),
                 static_cast<unsigned char>(value / 256)};
}

std::optional<Bytes> DefineFlashLogosCommand(int count) {
    if (count < 1 || count > 255) {
        return std::nullopt;
    }
    return Bytes{FS, 'q', static_cast<unsigned char>(count)};
}

std::optional<Bytes> FlashLogoHeader(int stride, int bands) {
    // Each value fits two bytes. For example, stride 1023 gives FF 03 and bands 288 give 20 01.
    if (stride < 1 || stride > 1023 || bands < 1 || bands > 288) {
        return std::nullopt;
    }
    return Bytes{static_cast<unsigned char>(stride % 256), static_cast<unsigned char>(stride / 256),
                 static_cast<unsigned char>(bands % 256), static_cast<unsigned char>(bands / 256)};
}

std::optional<Bytes> DefineRamLogoCommand(int stride, int bands) {
    if (stride < 1 || stride > 255 || bands < 1 || bands > 255) {
        return std::nullopt;
    }
    return Bytes{GS, '*', static_cast<unsigned char>(stride), static_cast<unsigned char>(bands)};
}

Bytes RealTimeStatusCommand(int n) {
    return {DLE, EOT, static_cast<unsigned char>(n)};
}

Bytes NvCapacityQueryCommand() {
    // pL pH count only m and fn; the function number is the fn byte, here '0' (48).
    return {GS, '(', 'L', 2, 0, '0', '0'};
}

Bytes NvFreeCapacityQueryCommand() {
    return {GS, '(', 'L', 2, 0, '0', '3'};
}

Bytes NvKeyListQueryCommand() {
    // pL 4 counts m, fn '@' (64) and the two bytes K C.
    return {GS, '(', 'L', 4, 0, '0', '@', 'K', 'C'};
}

Bytes DeleteAllNvGraphicsCommand() {
    return {GS, '(', 'L', 5, 0, '0', 'A', 'C', 'L', 'R'};
}

std::string NvKeyOf(int number) {
    if (!ValidNvNumber(number)) {
        return {};
    }
    // For example, 7 gives "07" and 42 gives "42".
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

bool ValidNvKey(const std::string& key) {
    // Both bytes must be printable ASCII; char bytes above 126 fail whether char is signed or not.
    return key.size() == 2 && key[0] >= 32 && key[0] <= 126 && key[1] >= 32 && key[1] <= 126;
}

std::optional<Bytes> DeleteNvGraphicCommand(const std::string& key) {
    if (!ValidNvKey(key)) {
        return std::nullopt;
    }
    // pL 4 counts m, fn 'B' (66) and the two key bytes.
    Bytes bytes{GS, '(', 'L', 4, 0, '0', 'B'};
    bytes.insert(bytes.end(), key.begin(), key.end());
    return bytes;
}

std::optional<Bytes> DefineNvGraphicHead(int number, int width, int height) {
    if (!ValidNvNumber(number) || width < 1 || width > kMaxNvWidth || height < 1 ||
        height > kMaxNvHeight) {
        return std::nullopt;
    }
    // Parameters: m fn a kc1 kc2 b xL xH yL yH c (11 bytes), then the data.
    const std::uint64_t p = 11 + static_cast<std::uint64_t>((width + 7) / 8) * height;
    const bool longForm = p > 65535;
    Bytes bytes{GS, static_cast<unsigned char>(longForm ? '8' : '('), 'L'};
    // The long form carries a 4-byte parameter count, the short form a 2-byte one.
    AppendLittleEndian(bytes, p, longForm ? 4 : 2);
    // These are m, fn 67 and a, the first three of the 11 counted parameters.
    bytes.insert(bytes.end(), {'0', 'C', '0'});
    AppendNvKey(bytes, number);
    bytes.push_back(1);  // one colour
    AppendLittleEndian(bytes, static_cast<std::uint64_t>(width), 2);
    AppendLittleEndian(bytes, static_cast<std::uint64_t>(height), 2);
    bytes.push_back('1');  // colour 1: black
    return bytes;
}

std::optional<Bytes> RasterBitImageHead(int mode, int rowBytes, int rows) {
    if (!ValidMode(mode) || rowBytes < 1 || rowBytes > 65535 || rows < 1 ||
        rows > kMaxRasterBandRows) {
        return std::nullopt;
    }
    return Bytes{GS,
                 'v',
                 '0',
                 static_cast<unsigned char>(mode),
                 static_cast<unsigned char>(rowBytes % 256),
                 static_cast<unsigned char>(rowBytes / 256),
                 static_cast<unsigned char>(rows % 256),
                 static_cast<unsigned char>(rows / 256)};
}

std::optional<Bytes> PrintNvGraphicCommand(int mode, const std::string& key) {
    if (!ValidNvKey(key) || !ValidMode(mode)) {
        return std::nullopt;
    }
    Bytes bytes{GS, '(', 'L', 6, 0, '0', 'E'};
    bytes.insert(bytes.end(), key.begin(), key.end());
    // The mode's low bit sets the x factor and its high bit the y factor. For example, mode 2
    // gives x 1 and y 2, and mode 3 gives 2 and 2.
    bytes.push_back(static_cast<unsigned char>(1 + (mode & 1)));
    bytes.push_back(static_cast<unsigned char>(1 + (mode >> 1)));
    return bytes;
}

namespace {

// FS ( E pL pH fn 02 and the parameters that follow.
Bytes AutoLogoCommand(unsigned char fn, std::initializer_list<unsigned char> parameters) {
    // p counts fn and the m byte plus the parameters; for example, a top logo with 4 parameters
    // gives p 6.
    const std::size_t p = 2 + parameters.size();
    Bytes bytes{
        FS, '(', 'E', static_cast<unsigned char>(p % 256), static_cast<unsigned char>(p / 256),
        fn, 2};
    bytes.insert(bytes.end(), parameters);
    return bytes;
}

unsigned char AlignByte(LogoAlign align) {
    // Left gives 30h and Right gives 32h, the range DecodeBareSetting accepts back.
    return static_cast<unsigned char>(0x30 + static_cast<int>(align));
}

bool ValidAlign(LogoAlign align) {
    // This rejects values cast from outside 0..2, which AlignByte would turn into bytes past 32h.
    return align == LogoAlign::Left || align == LogoAlign::Center || align == LogoAlign::Right;
}

bool KnownTrigger(unsigned char event) {
    // This is the same event set ParseAutoLogoTriggers accepts.
    return event == kTriggerCutFeed || (event >= kTriggerPowerOn && event <= kTriggerFeedButton);
}

}  // namespace

Bytes PrinterInfoCommand(int n) {
    return {GS, 'I', static_cast<unsigned char>(n)};
}

Bytes CancelAutoLogoCommand(AutoLogoPlace place) {
    return AutoLogoCommand(60, {static_cast<unsigned char>(place), 'C', 'L', 'R'});
}

std::optional<Bytes> AutoLogoQueryCommand(unsigned char c) {
    // Only 30h (top), 31h (bottom) and kAutoLogoExtended (32h) are accepted.
    if (c < 0x30 || c > kAutoLogoExtended)
        return std::nullopt;
    return AutoLogoCommand(61, {c});
}

std::optional<Bytes> SetTopLogoCommand(const std::string& key, LogoAlign align, int lines) {
    if (!ValidNvKey(key) || !ValidAlign(align) || lines < 0 || lines > 255)
        return std::nullopt;
    return AutoLogoCommand(62,
                           {static_cast<unsigned char>(key[0]), static_cast<unsigned char>(key[1]),
                            AlignByte(align), static_cast<unsigned char>(lines)});
}

std::optional<Bytes> SetBottomLogoCommand(const std::string& key, LogoAlign align) {
    if (!ValidNvKey(key) || !ValidAlign(align))
        return std::nullopt;
    return AutoLogoCommand(63, {static_cast<unsigned char>(key[0]),
                                static_cast<unsigned char>(key[1]), AlignByte(align)});
}

std::optional<Bytes> AutoLogoTriggersCommand(const std::vector<AutoLogoTrigger>& triggers) {
    if (triggers.empty() || triggers.size() > 32)
        return std::nullopt;
    // The count written here covers fn and m only, and is rewritten once the pairs are known.
    Bytes bytes = AutoLogoCommand(64, {});
    for (const AutoLogoTrigger& t : triggers) {
        if (!KnownTrigger(t.event))
            return std::nullopt;
        bytes.push_back(t.event);
        bytes.push_back(t.on ? 0x31 : 0x30);
    }
    // The count covers everything after FS ( E pL pH. For example, 3 pairs make 7 + 6 = 13 bytes
    // and p = 8.
    const std::size_t p = bytes.size() - 5;
    bytes[3] = static_cast<unsigned char>(p % 256);
    bytes[4] = static_cast<unsigned char>(p / 256);
    return bytes;
}

Bytes EnableAutoLogoCommand(AutoLogoPlace place, bool enable) {
    return AutoLogoCommand(
        65, {static_cast<unsigned char>(place), static_cast<unsigned char>(enable ? 0x30 : 0x31)});
}

}  // namespace stampa
