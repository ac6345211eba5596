// Another program writes the model while tervok has it open: what it wrote
// is kept where the paint can go in beside it, and where it cannot, the first
// save is refused with the paint kept, and the second one replaces knowingly.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/model_file.h"
#include "machine/scan_codes.h"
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
