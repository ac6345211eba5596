// Another program writes the model while tervok has it open: what it wrote
// is kept where the paint can go in beside it, and where it cannot, the first
// save is refused with the paint kept, and the second one replaces knowingly.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/model_file.h"
#include "machine/scan_codes.h"
#include "platform/system/file_calls.h"
#include "tests/app/app_fixture.h"

namespace tervok {
namespace {

using Bytes = std::vector<std::uint8_t>;

class DiskChange : public testing::StartedProgram {
  protected:
    // Another program's save: a new file renamed over the model, as most
    // programs write.
    void writtenMeanwhile(const Bytes& bytes) {
        const std::string staged = path + ".other";
        ASSERT_TRUE(writeBytes(staged, bytes));
        ASSERT_EQ(std::rename(staged.c_str(), path.c_str()), 0);
    }
    // S, answered with Y.
    void saveWithY() {
        platform->onWait = [](HeadlessPlatform& p) { p.scanCode = Scan::Y; };
        platform->consoleOutput.clear();
        ASSERT_TRUE(pass(Scan::S));
        platform->onWait = nullptr;
        pass(Scan::Y | 0x80);
    }
    std::size_t skinStart() const { return static_cast<std::size_t>(state->model.layout.skinPixels); }
    // The file as tervok would have saved it alone: its first skin painted.
    Bytes paintedFile(Bytes file) const {
        const Bytes painted = skin();
        std::copy(painted.begin(), painted.end(), file.begin() + long(skinStart()));
        return file;
    }
    std::string name() const { return path; }
    // A stroke along the given row of the shown skin.
    void strokeOnRow(std::int16_t row) {
        pointer(2, row, 1);
        pass(0);
        pointer(8, row, 1);
        pass(0);
        pointer(8, row, 0);
        pass(0);
    }
};

TEST_F(DiskChange, AChangeOutsideTheSkinIsKeptBesideThePaint) {
    paintAStroke();
    Bytes other = fileAtStart;
    other.back() ^= 0x5A; // the last frame vertex's normal, say
    writtenMeanwhile(other);
    saveWithY();
    EXPECT_EQ(fileNow(), paintedFile(other));
    EXPECT_EQ(platform->consoleOutput,
              "Saved " + name() + "\n  with what was written to it since it was loaded\n");
    EXPECT_TRUE(platform->lastSaveSaved);
    // The console's second line, for a page to show beside the title.
    EXPECT_EQ(platform->lastSaveNote, "  with what was written to it since it was loaded\n");
    // Known from now on as written: the next save finds nothing new.
    paintAStroke();
    saveWithY();
    EXPECT_EQ(platform->consoleOutput, "Saved " + name() + "\n");
    EXPECT_EQ(platform->lastSaveNote, "");
    EXPECT_EQ(fileNow(), paintedFile(other));
}

// A byte written into the model in place, as `dd conv=notrunc` writes: the
// file keeps its inode and size. The hook of the save's sync below reaches
// the model through this, as a system call takes no test's state.
const char* modelWrittenInPlace = nullptr;
constexpr long InPlaceOffset = 76; // the header's flags: outside the skin and the layout
bool writeInPlace(const char* model) {
    const int fd = ::open(model, O_WRONLY);
    const std::uint8_t byte = 0x5A;
    const bool written = fd >= 0 && ::pwrite(fd, &byte, 1, InPlaceOffset) == 1;
    return ::close(fd) == 0 && written;
}

// Another program's change that keeps what a look at the file's size,
// modification time and inode sees, or that lands while the save writes.
struct QuietChange {
    const char* what;
    bool saveFails; // whether the save that meets it is refused
    // Before the save, or into the calls the save makes.
    bool (*make)(const std::string& model, FileCalls& calls);
};

const QuietChange QuietChanges[] = {
    // Failed before: the save wrote the file as known over the byte.
    {"written in place with its modification time put back", false,
     [](const std::string& model, FileCalls&) {
         struct stat before;
         if (::stat(model.c_str(), &before) != 0 || !writeInPlace(model.c_str())) {
             return false;
         }
         const struct timespec times[2] = {before.st_atim, before.st_mtim};
         return ::utimensat(AT_FDCWD, model.c_str(), times, 0) == 0;
     }},
    // Failed before: "Saved", the byte renamed away.
    {"written in place while the save syncs its new file", true,
     [](const std::string& model, FileCalls& calls) {
         modelWrittenInPlace = model.c_str();
         calls.sync = [](int fd) {
             return writeInPlace(modelWrittenInPlace) ? ::fsync(fd) : -1;
         };
         return true;
     }},
};

TEST_F(DiskChange, AQuietChangeIsFoundAndKeptBesideThePaint) {
    for (const QuietChange& change : QuietChanges) {
        SCOPED_TRACE(change.what);
        // Each change meets a program started afresh on the file as it was.
        const std::string& model = path;
        ASSERT_TRUE(writeBytes(model, fileAtStart));
        state = std::make_unique<ProgramState>();
        platform = std::make_unique<TestPlatform>();
        const char* argv[] = {"tervok", model.c_str()};
        ASSERT_TRUE(startUp(2, argv, *state, *platform));
        paintAStroke();
        Bytes other = fileAtStart;
        other[InPlaceOffset] = 0x5A;
        ASSERT_TRUE(change.make(model, platform->files.calls));

        saveWithY();
        platform->files.calls = systemFileCalls();
        if (change.saveFails) {
            EXPECT_EQ(platform->consoleOutput,
                      "Error saving file. " + model + "\n  " + ChangedWhileSavedReason + "\n");
            EXPECT_EQ(readBytes(model), other);
            EXPECT_TRUE(state->loop.unsavedChanges);
            saveWithY();
        }
        EXPECT_EQ(platform->consoleOutput,
                  "Saved " + model + "\n  with what was written to it since it was loaded\n");
        EXPECT_EQ(readBytes(model), paintedFile(other));
        EXPECT_EQ(testing::entriesOf(dir.path()), std::vector<std::string>{"fixture.mdl"});
    }
}

// Failed before: the merged save had the bits of the file as loaded (644).
TEST_F(DiskChange, TheSaveKeepsTheBitsOfThePrivateCopyAnotherProgramPutInPlace) {
    paintAStroke();
    Bytes other = fileAtStart;
    other.back() ^= 0x5A;
    const std::string staged = path + ".other";
    ASSERT_TRUE(writeBytes(staged, other));
    ASSERT_EQ(::chmod(staged.c_str(), 0600), 0);
    ASSERT_EQ(std::rename(staged.c_str(), path.c_str()), 0);
    saveWithY();
    EXPECT_EQ(fileNow(), paintedFile(other));
    struct stat saved;
    ASSERT_EQ(::stat(path.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0600u);
}

TEST_F(DiskChange, AFileRewrittenWithTheSameBytesIsNoChange) {
    paintAStroke();
    writtenMeanwhile(fileAtStart);
    saveWithY();
    EXPECT_EQ(platform->consoleOutput, "Saved " + name() + "\n");
    EXPECT_EQ(fileNow(), paintedFile(fileAtStart));
}

struct Conflict {
    const char* what;
    void (*change)(Bytes& file, std::size_t skinStart);
};

const Conflict Conflicts[] = {
    {"a pixel of the skin", [](Bytes& f, std::size_t skin) { f[skin + 1] ^= 0x33; }},
    {"the number of frames", [](Bytes& f, std::size_t) { f[68] ^= 0x01; }},
    {"the file's length", [](Bytes& f, std::size_t) { f.push_back(0); }},
    {"a file of another kind", [](Bytes& f, std::size_t) { f.assign(5, 'x'); }},
};

TEST_F(DiskChange, AChangeWhereThePaintOrTheLayoutLiesIsRefusedOnceThePaintKept) {
    std::int16_t row = 0;
    for (const Conflict& conflict : Conflicts) {
        SCOPED_TRACE(conflict.what);
        strokeOnRow(row++);
        ASSERT_TRUE(state->loop.unsavedChanges);
        const Bytes painted = skin();
        Bytes other = fileNow();
        conflict.change(other, skinStart());
        writtenMeanwhile(other);

        saveWithY();
        EXPECT_EQ(platform->consoleOutput,
                  "Error saving file. " + name() +
                      "\n  changed on disk since it was loaded; S then Y again replaces it\n");
        EXPECT_FALSE(platform->lastSaveSaved);
        EXPECT_STREQ(platform->lastSaveReason, "changed on disk since it was loaded");
        EXPECT_EQ(platform->lastSaveNote,
                  "  changed on disk since it was loaded; S then Y again replaces it\n");
        EXPECT_EQ(fileNow(), other);
        EXPECT_EQ(skin(), painted);
        EXPECT_TRUE(state->loop.unsavedChanges);

        // Asked again: the user knows, and the program's model replaces it.
        saveWithY();
        EXPECT_EQ(platform->consoleOutput,
                  "Saved " + name() + "\n  over what was written to it since it was loaded\n");
        EXPECT_TRUE(platform->lastSaveSaved);
        EXPECT_FALSE(state->loop.unsavedChanges);
        const Bytes saved = fileNow();
        ASSERT_EQ(saved.size(), fileAtStart.size());
        EXPECT_EQ(Bytes(saved.begin() + long(skinStart()), saved.begin() + long(skinStart() + painted.size())),
                  painted);
        EXPECT_EQ(Bytes(saved.begin() + long(skinStart() + painted.size()), saved.end()),
                  Bytes(fileAtStart.begin() + long(skinStart() + painted.size()), fileAtStart.end()));
    }
}

TEST_F(DiskChange, AFileChangedAgainAfterARefusalIsRefusedAgain) {
    paintAStroke();
    Bytes other = fileAtStart;
    other[skinStart()] ^= 0x11;
    writtenMeanwhile(other);
    saveWithY();
    ASSERT_FALSE(platform->lastSaveSaved);
    other[skinStart() + 2] ^= 0x22;
    writtenMeanwhile(other);
    saveWithY();
    EXPECT_FALSE(platform->lastSaveSaved);
    EXPECT_EQ(fileNow(), other);
}

} // namespace
} // namespace tervok
