// Chinese names with spaces reach the system as themselves: every file
// operation of the core, given a UTF-8 path, makes or finds exactly the file
// of that name and nothing beside it (on Windows a byte-wise conversion would
// make another folder, named in mojibake).
#include "common/utf8_path.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <set>

#include "common/atomic_file.h"
#include "common/bounded_file.h"
#include "common/record_lock.h"
#include "logos/picture_import.h"
#include "support/temp_dir.h"

namespace stampa {
namespace {

// Every name under `root`, as UTF-8, relative to it; a file of the picture
// cache (named after its content) as "picture-cache/*".
std::set<std::string> NamesUnder(const std::filesystem::path& root) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string name = Utf8Of(entry.path().lexically_relative(root));
        std::replace(name.begin(), name.end(), '\\', '/');  // Windows' separators
        const bool cached = name.rfind("picture-cache", 0) == 0 && name != "picture-cache" &&
                            name.rfind("picture-cache/locks", 0) != 0;
        names.insert(cached ? "picture-cache/*" : name);
    }
    return names;
}

TEST(Utf8PathTest, EveryFileOperationUsesTheNameItIsGiven) {
    test::TempDir dir;
    const std::string folder = Utf8Of(dir.Path()) + "/店铺 标志";
    ASSERT_TRUE(std::filesystem::create_directory(Utf8Path(folder)));
    const std::string picture = folder + "/欢迎 光临.bmp";
    const std::vector<unsigned char> bytes = {'B', 'M', 1, 2, 3};
    const std::string cache = PictureCacheFolder(folder);
    const struct {
        const char* what;
        std::function<bool()> run;
        std::set<std::string> names;  // under the folder afterwards
    } cases[] = {
        {"replaced atomically",
         [&] { return ReplaceFileAtomically(picture, bytes); },
         {"欢迎 光临.bmp"}},
        {"read back",
         [&] { return ReadRecordText(picture, 100) == "BM\x01\x02\x03"; },
         {"欢迎 光临.bmp"}},
        {"opened",
         [&] {
             std::FILE* file = OpenUtf8File(picture, "rb");
             return file != nullptr && std::fclose(file) == 0;
         },
         {"欢迎 光临.bmp"}},
        {"locked",
         [&] { return RecordLock(folder + "/型号.nv").Held(); },
         {"欢迎 光临.bmp", "picture-cache", "picture-cache/locks",
          "picture-cache/locks/型号.nv.lock"}},
        {"brought into the cache",
         [&] { return CopyIntoCache(picture, cache).Ok(); },
         {"欢迎 光临.bmp", "picture-cache", "picture-cache/locks",
          "picture-cache/locks/型号.nv.lock", "picture-cache/*"}},
        {"removed",
         [&] { return RemoveUtf8File(picture); },
         {"picture-cache", "picture-cache/locks", "picture-cache/locks/型号.nv.lock",
          "picture-cache/*"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.run());
        EXPECT_EQ(NamesUnder(Utf8Path(folder)), c.names);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "nothing made beside the folder";
    }
    EXPECT_EQ(Utf8FileName(picture), "欢迎 光临.bmp");
}

}  // namespace
}  // namespace stampa
