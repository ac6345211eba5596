// Writes that fail, for every kind of file the tools write: a skin export, a
// skin map, and tervok-replay's shots as PNG and raw frames. Each meets the
// file size limit of `ulimit -f`, a read-only folder, a full disk, and a
// target that is a folder or a device: the old file (or the thing in its
// place) stays exactly as it was and no new file is left beside it.

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/run_command.h"
#include "tests/tools/skin_fixtures.h"

#ifdef TERVOK_REPLAY_PROGRAM
namespace tervok {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

bool isRoot() {
    return ::geteuid() == 0;
}

// A folder that is a file system of its own (root only), unmounted at the end.
struct OwnMount {
    std::string folder;
    bool mounted = false;
    OwnMount(const std::string& path, const char* options) : folder(path) {
        fs::create_directories(folder);
        mounted = isRoot() && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0;
    }
    ~OwnMount() {
        if (mounted) {
            ::umount2(folder.c_str(), MNT_DETACH);
        }
    }
};

// One way for the write to fail; `arrange` sets it up in the folder around
// the target, and gives false where this machine cannot.
struct Fault {
    const char* name;
    bool limitFileSize; // run under `ulimit -f 8`: at most 4,096 bytes a file
    bool (*arrange)(OwnMount& mount, const std::string& target);
};

bool oldFile(const std::string& target) {
    std::vector<std::uint8_t> old(3000);
    for (std::size_t i = 0; i < old.size(); ++i) {
        old[i] = static_cast<std::uint8_t>(i * 31 + 7);
    }
    return writeBytes(target, old);
}

const Fault Faults[] = {
    {"file size limit", true, [](OwnMount&, const std::string& target) { return oldFile(target); }},
    {"read-only folder", false,
     [](OwnMount& mount, const std::string& target) {
         return mount.mounted && oldFile(target) &&
                ::mount("tmpfs", mount.folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                        "size=1m") == 0;
     }},
    {"full disk", false,
     [](OwnMount& mount, const std::string& target) {
         if (!mount.mounted || !oldFile(target)) {
             return false;
         }
         std::ofstream filler(mount.folder + "/filler", std::ios::binary);
         const std::string block(4096, 'x');
         while (filler.write(block.data(), block.size())) {
         }
         return true;
     }},
    {"a folder in its place", false,
     [](OwnMount&, const std::string& target) { return fs::create_directory(target); }},
    {"a device in its place", false,
     [](OwnMount&, const std::string& target) {
         return isRoot() && ::mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
     }},
};

// What stands at the target: its kind and, for a file, its bytes.
std::string stateOf(const std::string& target) {
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0) {
        return "missing";
    }
    if (!S_ISREG(info.st_mode)) {
        return "mode " + std::to_string(info.st_mode) + " rdev " + std::to_string(info.st_rdev);
    }
    const std::vector<std::uint8_t> bytes = readBytes(target);
    return std::string(bytes.begin(), bytes.end());
}

struct Writer {
    const char* name;
    const char* target;
    // The program and its arguments that write `target` in `folder`.
    std::vector<std::string> (*command)(const TempDir& dir, const std::string& target);
};

// A model whose skin of noise packs into far more than 4,096 bytes.
std::string noisyModel(const TempDir& dir) {
    MdlDescription model = simpleModel(128, 128);
    std::uint32_t seed = 12345;
    for (std::uint8_t& pixel : model.skins[0]) {
        seed = seed * 1103515245u + 12345u;
        pixel = static_cast<std::uint8_t>(seed >> 24);
    }
    const std::string path = dir.file("noisy.mdl");
    if (!fs::exists(path)) {
        writeBytes(path, buildMdl(model));
    }
    return path;
}

std::vector<std::string> replayShot(const TempDir& dir, const std::string& target) {
    const std::string script = dir.file("shot.script");
    const std::string text = "pass\nshot " + target + "\n";
    writeBytes(script, {text.begin(), text.end()});
    return {TERVOK_REPLAY_PROGRAM, noisyModel(dir), script};
}

const Writer Writers[] = {
    {"skin export", "out.png",
     [](const TempDir& dir, const std::string& target) {
         return std::vector<std::string>{TERVOK_SKIN_PROGRAM, "export", noisyModel(dir), target};
     }},
    {"skin map", "map.png",
     [](const TempDir& dir, const std::string& target) {
         return std::vector<std::string>{TERVOK_SKIN_PROGRAM, "mesh", noisyModel(dir), target,
                                         "--scale",           "2"};
     }},
    {"replay shot as PNG", "shot.png", replayShot},
    {"replay shot as raw frame", "shot.raw", replayShot},
};

testing::CommandResult run(const std::vector<std::string>& command, bool limitFileSize,
                           const TempDir& dir) {
    std::vector<std::string> arguments = {"-c", std::string(limitFileSize ? "ulimit -f 8; " : "") +
                                                    "exec \"$0\" \"$@\""};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return testing::runCommand(dir.path(), "/bin/sh", arguments);
}

TEST(FailedWrites, KeepTheOldFileAndLeaveNothingBehind) {
    for (const Writer& writer : Writers) {
        // Without a fault the write works, and is larger than the size limit.
        {
            TempDir dir;
            const std::string target = dir.file(writer.target);
            const auto done = run(writer.command(dir, target), false, dir);
            ASSERT_EQ(done.status, 0) << writer.name << ": " << done.err;
            ASSERT_GT(readBytes(target).size(), 4096u) << writer.name;
        }
        for (const Fault& fault : Faults) {
            SCOPED_TRACE(std::string(writer.name) + ", " + fault.name);
            TempDir dir;
            OwnMount mount(dir.file("out"), "size=1m");
            const std::string target = mount.folder + "/" + writer.target;
            const std::vector<std::string> command = writer.command(dir, target);
            if (!fault.arrange(mount, target)) {
                std::cout << "[ SKIPPED  ] " << writer.name << ", " << fault.name
                          << ": this machine cannot arrange it (needs root)\n";
                continue;
            }
            const std::string before = stateOf(target);
            const std::vector<std::string> entries = testing::folderEntries(mount.folder);
            const auto failed = run(command, fault.limitFileSize, dir);
            EXPECT_EQ(failed.status, 255) << failed.err;
            EXPECT_NE(failed.err.find(target), std::string::npos) << failed.err;
            EXPECT_EQ(stateOf(target), before);
            EXPECT_EQ(testing::folderEntries(mount.folder), entries);
        }
    }
}

} // namespace
} // namespace tervok
#endif
