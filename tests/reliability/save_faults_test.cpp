// Saves that meet a fault while the program runs, end to end through
// tervok-replay: the folder turned read-only, the disk full, the file
// replaced by a folder, the file or its folder deleted. The fault comes
// after the load, with a stroke painted; the save says so, the program goes
// on, nothing of the user's file is lost or left beside it, and the next save
// once the fault is gone writes the painted file.

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/soak/replay_child.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

namespace fs = std::filesystem;
using testing::entriesOf;
using testing::TempDir;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A small file system of its own, where the machine allows one (root only).
bool mountTmpfs(const std::string& folder, const char* options) {
    fs::create_directories(folder);
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0;
}
bool remount(const std::string& folder, unsigned long flags, const char* options) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | flags, options) == 0;
}
// Any mount is gone before its scratch folder is removed.
struct Unmount {
    std::string folder;
    ~Unmount() { ::umount2(folder.c_str(), MNT_DETACH); }
};

bool isRoot() {
    return ::geteuid() == 0;
}

// How the model's folder is made, how the fault is brought about while the
// program runs and how it is mended; each gives false where it cannot.
struct Fault {
    const char* name;
    bool saveFails; // a deleted file is simply written anew
    bool (*prepare)(const std::string& folder);
    bool (*inflict)(const std::string& folder, const std::string& file);
    bool (*mend)(const std::string& folder, const std::string& file);
    const char* (*reason)(); // the line after the failed save's
};

// By its name: CTest takes the printed value into the test's name, which must
// not change from build to build (the raw bytes hold addresses).
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

bool plainFolder(const std::string& folder) {
    return fs::create_directories(folder);
}
bool nothingToMend(const std::string&, const std::string&) {
    return true;
}

// Root writes through permission bits, so for root the folder is a mount of
// its own, remounted read-only; anyone else gets the bits.
bool readOnlyPrepare(const std::string& folder) {
    return isRoot() ? mountTmpfs(folder, "size=1m") : plainFolder(folder);
}
bool readOnlyInflict(const std::string& folder, const std::string&) {
    if (isRoot()) {
        return remount(folder, MS_RDONLY, "size=1m");
    }
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    return true;
}
bool readOnlyMend(const std::string& folder, const std::string&) {
    if (isRoot()) {
        return remount(folder, 0, "size=1m");
    }
    fs::permissions(folder, fs::perms::owner_all);
    return true;
}

// Room for the file and a copy beside it, until a filler takes the rest.
bool smallDisk(const std::string& folder) {
    return mountTmpfs(folder, "size=64k");
}
bool fillDisk(const std::string& folder, const std::string&) {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) {
    }
    return fs::file_size(folder + "/filler") > 0;
}
bool emptyDisk(const std::string& folder, const std::string&) {
    return fs::remove(folder + "/filler");
}

// The user moves the file aside and puts a folder with a file in its place.
bool folderInPlace(const std::string& folder, const std::string& file) {
    fs::rename(file, folder + "/../moved-aside.mdl");
    fs::create_directory(file);
    std::ofstream(file + "/inside.txt") << "keep me";
    return fs::is_regular_file(file + "/inside.txt");
}
bool folderRemoved(const std::string&, const std::string& file) {
    return readText(file + "/inside.txt") == "keep me" && fs::remove_all(file) == 2;
}

bool deleteFile(const std::string&, const std::string& file) {
    return fs::remove(file);
}
bool deleteFolder(const std::string& folder, const std::string&) {
    return fs::remove_all(folder) == 2;
}
bool makeFolderAgain(const std::string& folder, const std::string&) {
    return fs::create_directory(folder);
}

const char* readOnlyReason() {
    return isRoot() ? "cannot create a file in models/: Read-only file system"
                    : "cannot create a file in models/: Permission denied";
}

const Fault Faults[] = {
    {"ReadOnlyFolder", true, readOnlyPrepare, readOnlyInflict, readOnlyMend, readOnlyReason},
    {"FullDisk", true, smallDisk, fillDisk, emptyDisk,
     [] { return "cannot write the new file in models/: No space left on device"; }},
    {"FileReplacedByAFolder", true, plainFolder, folderInPlace, folderRemoved,
     [] { return "sample.mdl in models/ is no longer a file: it is a folder"; }},
    {"FileDeleted", false, plainFolder, deleteFile, nothingToMend, [] { return ""; }},
    // The folder held since the load is gone; the one made again takes the save.
    {"FolderDeleted", true, plainFolder, deleteFolder, makeFolderAgain,
     [] { return "cannot create a file in models/: No such file or directory"; }},
};

// A stroke across the skin; the first save, meeting the fault; another
// stroke, to show that the program goes on; the second save, after the mend.
std::string session(const std::string& faultMarker, const std::string& mendMarker) {
    return "mouse 2 2 1\npass\nmouse 100 50 1\npass\nmouse 100 50 0\npass\n"
           "shot " +
           faultMarker +
           "\n"
           "key 31\npass\nkey 21\nkey 149\npass 3\n"
           "mouse 10 40 1\npass\nmouse 90 5 1\npass\nmouse 90 5 0\npass\n"
           "shot " +
           mendMarker +
           "\n"
           "key 31\npass\nkey 21\nkey 149\npass\nkey 1\npass\n";
}

// One run of the session on models/sample.mdl inside dir, meeting it at its
// two markers.
class SessionRun {
  public:
    explicit SessionRun(const TempDir& dir)
        : dir_(dir), fault_(dir.file("fault")), mend_(dir.file("mend")) {
        const std::string text = session(fault_.path(), mend_.path());
        testing::writeFixture(dir, "session.txt", {text.begin(), text.end()});
        child_ = replay::spawn(std::string(TERVOK_BINARY_DIR) + "/bin/tervok-replay",
                               {"models/sample.mdl", "session.txt"}, dir.path(), dir.file("out"),
                               dir.file("err"));
    }
    ~SessionRun() { child_.kill(); }

    bool atFault() { return fault_.reach(child_); }
    bool pastFault() { return fault_.release(child_); }
    bool atMend() { return mend_.reach(child_); }
    bool pastMend() { return mend_.release(child_); }
    bool endedWell() {
        child_.wait();
        return child_.exitedWith(0);
    }
    std::string out() const { return readText(dir_.file("out")); }
    std::string err() const { return readText(dir_.file("err")); }

  private:
    const TempDir& dir_;
    replay::Marker fault_, mend_;
    replay::Child child_;
};

const std::string Loaded = "Main mem ok\nLoaded models/sample.mdl\n";
const std::string Failed = "Error saving file. models/sample.mdl\n";
const std::string Saved = "Saved models/sample.mdl\n";

class SaveFault : public ::testing::TestWithParam<Fault> {
  protected:
    void SetUp() override {
        ASSERT_FALSE(model.empty());
        paintWithoutFault();
    }

    void placeModel(const std::string& folder) {
        std::ofstream(folder + "/sample.mdl", std::ios::binary)
            .write(reinterpret_cast<const char*>(model.data()), std::streamsize(model.size()));
    }

    // The same session with nothing in its way: the file after each save.
    void paintWithoutFault() {
        TempDir dir;
        const std::string folder = dir.file("models");
        plainFolder(folder);
        placeModel(folder);
        SessionRun run(dir);
        ASSERT_TRUE(run.atFault() && run.pastFault() && run.atMend()) << run.err();
        firstSave = readBytes(folder + "/sample.mdl");
        ASSERT_TRUE(run.pastMend() && run.endedWell()) << run.err();
        secondSave = readBytes(folder + "/sample.mdl");
        ASSERT_EQ(run.out(), Loaded + Saved + Saved);
        ASSERT_NE(firstSave, model) << "the first stroke must change the skin";
        ASSERT_NE(secondSave, firstSave) << "the second stroke must change the skin";
    }

    std::vector<std::uint8_t> model = readBytes(testing::sourceDir() + "/samples/sample.mdl");
    std::vector<std::uint8_t> firstSave, secondSave;
};

TEST_P(SaveFault, IsReportedTheProgramGoesOnAndTheNextSaveWritesTheWholePaintedFile) {
    const Fault& fault = GetParam();
    TempDir dir;
    const std::string folder = dir.file("models");
    const std::string file = folder + "/sample.mdl";
    Unmount unmount{folder};
    if (!fault.prepare(folder)) {
        GTEST_SKIP() << "this machine cannot make the fault here: " << std::strerror(errno);
    }
    placeModel(folder);
    SessionRun run(dir);

    ASSERT_TRUE(run.atFault()) << run.err();
    ASSERT_TRUE(fault.inflict(folder, file)) << std::strerror(errno);
    const std::vector<std::string> entriesInFault = entriesOf(folder);
    ASSERT_TRUE(run.pastFault());

    // Held again some passes later: the save has been answered and a
    // stroke painted since.
    ASSERT_TRUE(run.atMend()) << run.err();
    const std::string failed = Failed + "  " + fault.reason() + "\n";
    if (fault.saveFails) {
        EXPECT_EQ(run.out(), Loaded + failed);
        // Nothing written, nothing left beside it; a file still there is as it was.
        EXPECT_EQ(entriesOf(folder), entriesInFault);
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(readBytes(file), model);
        }
    } else {
        EXPECT_EQ(run.out(), Loaded + Saved);
        EXPECT_EQ(readBytes(file), firstSave);
    }
    ASSERT_TRUE(fault.mend(folder, file)) << std::strerror(errno);
    ASSERT_TRUE(run.pastMend());

    ASSERT_TRUE(run.endedWell()) << run.err();
    EXPECT_EQ(run.out(), Loaded + (fault.saveFails ? failed : Saved) + Saved);
    EXPECT_EQ(run.err(), "");
    EXPECT_EQ(readBytes(file), secondSave);
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"sample.mdl"});
}

INSTANTIATE_TEST_SUITE_P(WhileTheProgramRuns, SaveFault, ::testing::ValuesIn(Faults),
                         [](const ::testing::TestParamInfo<Fault>& fault) {
                             return std::string(fault.param.name);
                         });

} // namespace
} // namespace tervok
