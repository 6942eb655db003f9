// The lock on a record of the working folder: one holder at a time, a bounded
// wait with its reason, and the system's reason where no lock file can be made.
#include "common/record_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include "common/language.h"
#include "support/temp_dir.h"

namespace stampa {
namespace {

TEST(RecordLockTest, OneHolderAtATimeAndABoundedWait) {
    const Language before = CurrentLanguage();
    SetLanguage(Language::English);
    test::TempDir dir;
    const std::string record = dir.File("RP-820.nv.sent");
    {
        const RecordLock first(record);
        ASSERT_TRUE(first.Held()) << first.Reason();
        const RecordLock second(record, std::chrono::milliseconds(50));
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(second.Reason(), "in use by another Stampa (waited 1 s)");
    }
    // A writer waiting while the holder finishes gets the lock.
    auto holder = std::make_unique<RecordLock>(record);
    ASSERT_TRUE(holder->Held()) << "a lock is freed with its holder";
    std::thread waiter([&] { EXPECT_TRUE(RecordLock(record, std::chrono::seconds(5)).Held()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    holder.reset();
    waiter.join();
    const RecordLock nowhere(dir.File("no-such-folder/RP-820"));
    EXPECT_FALSE(nowhere.Held());
    EXPECT_EQ(nowhere.Reason(), "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder"))) << "no folder made for it";
    // The lock file is kept out of the operator's way; one an earlier version
    // left beside the record goes once the record is locked.
    test::WriteFileBytes(record + ".lock", {});
    EXPECT_TRUE(RecordLock(record).Held());
    EXPECT_FALSE(std::filesystem::exists(record + ".lock"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("picture-cache/locks/RP-820.nv.sent.lock")));
    SetLanguage(before);
}

// A lock file planted as a link to a file outside the folder is refused, and
// nothing appears where it points.
TEST(RecordLockTest, ALockFilePlantedAsALinkIsNotFollowed) {
    test::TempDir dir;
    const std::filesystem::path outside = dir.Path() / "outside.txt";
    std::filesystem::create_directories(dir.Path() / "work" / "picture-cache" / "locks");
    std::filesystem::create_symlink(
        outside, dir.Path() / "work" / "picture-cache" / "locks" / "RP-820.lock");
    const RecordLock lock((dir.Path() / "work" / "RP-820").string());
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(std::filesystem::exists(outside));
}

}  // namespace
}  // namespace stampa
