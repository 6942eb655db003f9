/*
 * Tests for reading and writing Stampa.ini. Each test writes INI text into a temporary folder,
 * parses it with ReadConfiguration, and checks the models, defaults, network keys and conversion
 * settings that come out. Read writes the file and reads it back, so several calls in one test
 * each see only the latest text. Names flattens the model list so that order and contents can be
 * compared at once. The writing test goes through WriteConfigurationValue and compares the whole
 * file byte for byte, and further checks show that the stored-logo and sent-NV file-name helpers
 * refuse names that would leave the working folder.
 */
#include "workflows/config_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "logos/nv_sent.h"
#include "logos/stored_list.h"
#include "support/temp_dir.h"

namespace stampa {
namespace {

using test::TempDir;

// The temporary ofstream is flushed and closed at the end of this statement, before
// ReadConfiguration opens the same file, and it truncates whatever an earlier call wrote.
Configuration Read(const TempDir& dir, const std::string& text) {
    std::ofstream(dir.File("Stampa.ini")) << text;
    return ReadConfiguration(dir.File("Stampa.ini"));
}

std::vector<std::string> Names(const Configuration& c) {
    std::vector<std::string> names;
    for (const auto& m : c.models)
        names.push_back(m.name);
    return names;
}

// With no file, there is one RP-820 model of width 1, and that name is also the base driver and
// the default.
TEST(ConfigurationFile, MissingFileGivesTheDefaults) {
    TempDir dir;
    const Configuration c = ReadConfiguration(dir.File("Stampa.ini"));
    EXPECT_EQ(Names(c), std::vector<std::string>{"RP-820"});
    EXPECT_EQ(c.baseDriverName, "RP-820");
    EXPECT_EQ(c.DefaultModel(), "RP-820");
    EXPECT_EQ(c.models[0].width, 1);
}

TEST(ConfigurationFile, ModelsInFileOrderAndTheDefaultSelected) {
    TempDir dir;
    // Section and key names match in any case, spaces around a value are trimmed and quotes are
    // removed; DefaultNumber=2 counts from 1, so DefaultModelIndex is 1.
    const Configuration c = Read(dir,
                                 "[Common]\nNumber=3\nDefaultNumber=2\nBaseDriverName=RP-8\n"
                                 "[Pos1]\nName=RP-810\nWidth=384\n"
                                 "[pos2]\nname = RP-820 \nWIDTH=576\n"
                                 "[POS3]\nName=\"TM 88\"\n");
    EXPECT_EQ(Names(c), (std::vector<std::string>{"RP-810", "RP-820", "TM 88"}));
    EXPECT_EQ(c.DefaultModelIndex(), 1);
    EXPECT_EQ(c.DefaultModel(), "RP-820");
    EXPECT_EQ(c.baseDriverName, "RP-8");
    EXPECT_EQ(c.models[0].width, 384);
    EXPECT_EQ(c.models[1].width, 576);
    EXPECT_EQ(c.models[2].width, 1) << "missing key: its default";
}

TEST(ConfigurationFile, OutOfRangeNumbersAreHandled) {
    TempDir dir;
    // Number=150 is capped at 100 models, and DefaultNumber=120 lies past them, so the first model
    // becomes the default.
    std::string text = "[Common]\nNumber=150\nDefaultNumber=120\n";
    for (int i = 1; i <= 150; ++i)
        text += "[Pos" + std::to_string(i) + "]\nName=M" + std::to_string(i) + "\n";
    const Configuration many = Read(dir, text);
    EXPECT_EQ(many.models.size(), 100u) << "the first 100 are listed";
    EXPECT_EQ(many.DefaultModel(), "M1") << "a default outside the list selects the first";
    // Number=2 with only [Pos1] fills the missing second slot with the RP-820 default; Number=0
    // leaves no models and an empty default.
    const Configuration missing = Read(dir, "[Common]\nNumber=2\n[Pos1]\nName=A\n");
    EXPECT_EQ(Names(missing), (std::vector<std::string>{"A", "RP-820"}));
    EXPECT_EQ(Read(dir, "[Common]\nNumber=0\n").DefaultModel(), "");
}

// A model's name names its records in the working folder: a name that is a
// path (or too long, or with control characters) is left out, and kept to be named.
TEST(ConfigurationFile, ModelNamesThatArePathsAreLeftOut) {
    TempDir dir;
    // Each of these is a path, holds "..", has a drive prefix, is over 64 bytes, holds a tab, or
    // matches Stampa.ini, picture-cache or a record suffix in any case.
    const std::vector<std::string> refused = {
        "../../victim.txt", "a/b", "a\\b", "C:model", "..", "x..y", std::string(65, 'M'),
        "tab\tname",
        // named like the folder's other records: a download would write over them
        "Stampa.ini", "STAMPA.INI", "picture-cache", "RP-820.nv", "RP-820.NV.sent",
        "RP-820.nv.auto", "RP-820.unknown", "RP-820.lock"};
    std::string text = "[Common]\nNumber=" + std::to_string(refused.size() + 1) + "\n";
    for (std::size_t i = 0; i < refused.size(); ++i)
        text += "[Pos" + std::to_string(i + 1) + "]\nName=" + refused[i] + "\n";
    // One section more than the refused names: a name of exactly 64 bytes, the only one kept,
    // shows that the length limit is inclusive.
    text += "[Pos" + std::to_string(refused.size() + 1) + "]\nName=" + std::string(64, 'M') + "\n";
    const Configuration c = Read(dir, text);
    EXPECT_EQ(Names(c), std::vector<std::string>{std::string(64, 'M')}) << "64 bytes is a name";
    EXPECT_EQ(c.refusedNames.size(), refused.size());
    // The helpers refuse such names on their own with an empty string; otherwise they join folder
    // and name with a slash, and a suffix counts only when whole.
    EXPECT_EQ(StoredLogoFileName(dir.Path().string(), "../../victim.txt"), "");
    EXPECT_EQ(NvSentFileName(dir.Path().string(), "../x"), "");
    EXPECT_EQ(NvSentFileName("/w", "RP-820"), "/w/RP-820.nv.sent");
    EXPECT_EQ(StoredLogoFileName("/w", "Stampa.ini"), "");
    EXPECT_EQ(StoredLogoFileName("/w", "RP-820.nvx"), "/w/RP-820.nvx") << "only whole suffixes";
}

// The file reads the same through inih (Linux) and the private profile
// functions (Windows): comments, a key given twice, the other sections' keys.
TEST(ConfigurationFile, EveryReaderTakesTheSameValues) {
    TempDir dir;
    // The key given twice keeps its first value, the commented Name line is skipped, and
    // [Network]'s keys arrive as a host string and a port number.
    const Configuration c = Read(dir,
                                 "; the shop's printers\n"
                                 "[Common]\nNumber=1\nBaseDriverName=TM-\nLanguage=en\n"
                                 "BaseDriverName=RP-\n"
                                 "[Pos1]\n; Name=Commented\nName=TM-T88\nWidth=512\n"
                                 "[Network]\nHost=127.0.0.1\nPort=9101\n");
    EXPECT_EQ(c.baseDriverName, "TM-") << "the first occurrence of a key counts";
    EXPECT_EQ(c.language, "en");
    EXPECT_EQ(Names(c), (std::vector<std::string>{"TM-T88"}));
    EXPECT_EQ(c.models[0].width, 512);
    EXPECT_EQ(c.networkHost, "127.0.0.1");
    EXPECT_EQ(c.networkPort, 9101);
}

// One key written, every other byte kept: the key's line replaced (names in
// any case, comments skipped), added after the section's last line (before
// its blank lines), or a new section at the end.
TEST(ConfigurationFile, WritingAKeyKeepsTheRestOfTheFile) {
    // Case two replaces "DENSITY = 0.9" and keeps the CRLF endings and the commented line; case
    // four adds the missing final newline before its key; case five appends a new section.
    const struct {
        const char* before;
        const char* section;
        const char* after;
    } cases[] = {
        {"", "Pos1", "[Pos1]\nDensity=1.10\n"},
        {"[pos1]\r\nname=A\r\n;Density=0.5\r\nDENSITY = 0.9\r\n[Pos2]\r\n", "Pos1",
         "[pos1]\r\nname=A\r\n;Density=0.5\r\nDensity=1.10\r\n[Pos2]\r\n"},
        {"[Pos1]\nName=A\n\n[Pos2]\nName=B", "Pos1",
         "[Pos1]\nName=A\nDensity=1.10\n\n[Pos2]\nName=B"},
        {"[Pos1]\nName=A\n\n[Pos2]\nName=B", "Pos2",
         "[Pos1]\nName=A\n\n[Pos2]\nName=B\nDensity=1.10\n"},
        {"[Common]\nNumber=2\n", "Pos2", "[Common]\nNumber=2\n[Pos2]\nDensity=1.10\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TempDir dir;
        const std::string path = dir.File("Stampa.ini");
        // An empty before creates no file, so the first case checks that writing creates one.
        if (*c.before != '\0')
            std::ofstream(path, std::ios::binary) << c.before;
        ASSERT_TRUE(WriteConfigurationValue(path, c.section, "Density", "1.10"));
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.after);
    }
}

TEST(ConfigurationFile, ConversionOfAModel) {
    TempDir dir;
    // A model's own Method beats [Common]'s, in any case, and an unknown name falls back to it;
    // Density becomes tone in percent, so 1.2 gives 120, while 3 lies outside 0.6..1.4 and the
    // tone stays 100.
    const Configuration c = Read(dir,
                                 "[Common]\nNumber=3\nMethod=FS\n[Pos1]\nName=A\nDensity=1.2\n"
                                 "[Pos2]\nName=B\nMethod=m3\nDensity=3\n[Pos3]\nName=C\n"
                                 "Method=sharp\nDensity=0.85\n");
    EXPECT_EQ(c.ConversionOf("A").method, 4);  // [Common]'s, in any case
    EXPECT_EQ(c.ConversionOf("A").tone, 120);
    EXPECT_EQ(c.ConversionOf("B").method, 1);  // the model's own wins
    EXPECT_EQ(c.ConversionOf("B").tone, 100) << "outside 0.6..1.4: not taken";
    EXPECT_EQ(c.ConversionOf("C").method, 4) << "an unknown name: [Common]'s";
    EXPECT_EQ(c.ConversionOf("C").tone, 85);
    // With no Method anywhere, method is an empty optional.
    EXPECT_FALSE(Read(dir, "[Pos1]\nName=A\n").ConversionOf("A").method.has_value());
    // ModelSection reads the Stampa.ini last written in the folder and returns the section that
    // names the model, or empty.
    EXPECT_EQ(ModelSection(dir.Path().string(), "A"), "Pos1");
    EXPECT_EQ(ModelSection(dir.Path().string(), "Z"), "");
}

}  // namespace
}  // namespace stampa
