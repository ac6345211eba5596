// A long run through tervok-replay holds its memory: nothing in a pass or a
// save keeps anything, so the resident size after thousands of saves is the
// one after the first few hundred. (The soak shows the same over a million
// passes; this keeps the check in every test run, where saves are many.)

#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/soak/replay_child.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

namespace fs = std::filesystem;

constexpr int EarlySaves = 300;
constexpr int LaterSaves = 1700;
// A page or three that the allocator of a sanitized build takes for the
// marker's own file is no growth; a line kept per save would be 40 kB.
constexpr long SlackKb = 16;

std::string saveCycles(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "key 31\npass\nkey 21\nkey 149\npass\n";
    }
    return text;
}

// Where root may, the saves go to a file system in memory: thousands of
// synced writes to a disk would take minutes.
struct MemoryFolder {
    std::string folder;
    bool mounted;
    explicit MemoryFolder(std::string path) : folder(std::move(path)) {
        fs::create_directories(folder);
        mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
    }
    ~MemoryFolder() {
        if (mounted) {
            ::umount2(folder.c_str(), MNT_DETACH);
        }
    }
};

TEST(ReplayMemory, ThousandsOfSavesLeaveTheResidentSizeWhereItWas) {
    testing::TempDir dir;
    MemoryFolder models(dir.file("models"));
    if (!models.mounted) {
        GTEST_SKIP() << "no file system in memory here (needs root): thousands of synced saves "
                        "to the disk would take too long";
    }
    const std::vector<std::uint8_t> model = readBytes(testing::sourceDir() + "/samples/sample.mdl");
    ASSERT_FALSE(model.empty());
    ASSERT_TRUE(writeBytes(models.folder + "/sample.mdl", model));

    replay::Marker early(dir.file("early")), late(dir.file("late"));
    const std::string script = saveCycles(EarlySaves) + "shot " + early.path() + "\n" +
                               saveCycles(LaterSaves) + "shot " + late.path() + "\nkey 1\npass\n";
    testing::writeFixture(dir, "saves.txt", {script.begin(), script.end()});
    replay::Child child = replay::spawn(
        std::string(TERVOK_BINARY_DIR) + "/bin/tervok-replay",
        {"models/sample.mdl", "saves.txt"}, dir.path(), dir.file("out"), dir.file("err"));

    ASSERT_TRUE(early.reach(child));
    const replay::Memory before = replay::readMemory(child.pid);
    ASSERT_TRUE(early.release(child) && late.reach(child));
    const replay::Memory after = replay::readMemory(child.pid);
    ASSERT_TRUE(late.release(child));
    child.wait();
    EXPECT_TRUE(child.exitedWith(0));

    ASSERT_GT(before.rssKb, 0);
    EXPECT_LE(after.rssKb, before.rssKb + SlackKb)
        << "resident " << before.rssKb << " kB after " << EarlySaves << " saves, " << after.rssKb
        << " kB after " << EarlySaves + LaterSaves;
    // Every save was made and said so.
    std::ifstream out(dir.file("out"));
    std::ostringstream text;
    text << out.rdbuf();
    std::string expected = "Main mem ok\nLoaded models/sample.mdl\n";
    for (int i = 0; i < EarlySaves + LaterSaves; ++i) {
        expected += "Saved models/sample.mdl\n";
    }
    EXPECT_EQ(text.str(), expected);
    EXPECT_EQ(readBytes(models.folder + "/sample.mdl"), model);
}

} // namespace
} // namespace tervok
