// tervok-skin paint holds the model's place from its start, as tervok does:
// what another program does to the model's name during the session (which
// may last hours) decides nothing about where the painted skin goes, and
// what another program wrote to the model meanwhile is not lost.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/soak/replay_child.h"
#include "tests/support/test_support.h"
#include "tests/tools/skin_fixtures.h"
#include "tools/skin/skin_file.h"

namespace tervok {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TempDir;

std::string readText(const std::string& path) {
    const Bytes bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// A stroke on the shown skin; the marker, where the session waits for the
// test; S, Y and Escape.
std::string sessionScript(const std::string& marker) {
    return "pass\nmouse 1 1 1\npass\nmouse 12 6 1\npass\nmouse 12 6 0\npass\nshot " + marker +
           "\nkey 0x1f\npass\nkey 0x9f\nkey 0x15\npass\nkey 0x95\npass\nkey 1\npass\n";
}

// The second skin's pixels: where `paint m.mdl 2` paints.
struct Span {
    std::size_t first, end;
};
Span secondSkin(const Bytes& model) {
    SkinFile file;
    file.name = "m.mdl";
    file.bytes = model;
    std::string error;
    EXPECT_TRUE(findSkins(file, error)) << error;
    const auto first = static_cast<std::size_t>(file.pictureOffset(1, 0));
    return {first, first + static_cast<std::size_t>(file.pictureBytes)};
}

class PaintSession {
  public:
    explicit PaintSession(const Bytes& model)
        : model_(testing::writeFixture(dir_, "m.mdl", model)), marker_(dir_.file("marker")) {
        const std::string text = sessionScript(marker_.path());
        testing::writeFixture(dir_, "session.txt", {text.begin(), text.end()});
        child_ = replay::spawn(TERVOK_SKIN_PROGRAM, {"paint", "m.mdl", "2", "--replay", "session.txt"},
                               dir_.path(), dir_.file("out"), dir_.file("err"));
    }
    ~PaintSession() { child_.kill(); }

    bool atMarker() { return marker_.reach(child_); }
    // Lets the session go on to its end; gives its exit status.
    int finish() {
        if (!marker_.release(child_)) {
            return -1;
        }
        child_.wait();
        return child_.ended && WIFEXITED(child_.status) ? WEXITSTATUS(child_.status) : -1;
    }
    const TempDir& dir() const { return dir_; }
    const std::string& model() const { return model_; }
    std::string out() const { return readText(dir_.file("out")); }
    std::string err() const { return readText(dir_.file("err")); }

  private:
    TempDir dir_;
    std::string model_;
    replay::Marker marker_;
    replay::Child child_;
};

// Another program's save: a new file renamed over the model.
void writtenMeanwhile(const std::string& path, const Bytes& bytes) {
    ASSERT_TRUE(writeBytes(path + ".other", bytes));
    ASSERT_EQ(std::rename((path + ".other").c_str(), path.c_str()), 0);
}

// How many bytes differ, and whether all of them lie in the span.
std::size_t changedWithin(const Bytes& before, const Bytes& after, Span span) {
    EXPECT_EQ(before.size(), after.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) {
            EXPECT_TRUE(i >= span.first && i < span.end) << "byte " << i << " changed";
            ++changed;
        }
    }
    return changed;
}

const Bytes Model = buildMdl(testing::threeSkinModel(16, 8));

TEST(PaintPlace, ALinkPlantedInTheModelsPlaceIsReplacedAndItsTargetUntouched) {
    PaintSession session(Model);
    const std::string secret = testing::writeFixture(session.dir(), "secret", {'k', 'e', 'e', 'p'});
    ASSERT_TRUE(session.atMarker()) << session.err();
    const std::string staged = session.dir().file("staged");
    ASSERT_EQ(::symlink("secret", staged.c_str()), 0);
    ASSERT_EQ(std::rename(staged.c_str(), session.model().c_str()), 0);

    ASSERT_EQ(session.finish(), 0) << session.err();
    EXPECT_EQ(readBytes(secret), (Bytes{'k', 'e', 'e', 'p'}));
    struct stat entry;
    ASSERT_EQ(::lstat(session.model().c_str(), &entry), 0);
    EXPECT_TRUE(S_ISREG(entry.st_mode));
    EXPECT_GT(changedWithin(Model, readBytes(session.model()), secondSkin(Model)), 5u);
}

TEST(PaintPlace, AChangeOutsideThePaintedSkinIsKept) {
    PaintSession session(Model);
    ASSERT_TRUE(session.atMarker()) << session.err();
    Bytes other = Model;
    const std::size_t firstSkinPixel = 88;
    other[firstSkinPixel] ^= 0x0F;
    writtenMeanwhile(session.model(), other);

    ASSERT_EQ(session.finish(), 0) << session.err();
    EXPECT_GT(changedWithin(other, readBytes(session.model()), secondSkin(Model)), 5u);
    EXPECT_NE(session.out().find("Saved m.mdl\n  with what was written to it since it was loaded\n"),
              std::string::npos)
        << session.out();
}

TEST(PaintPlace, AChangeInThePaintedSkinKeepsBothTheChangeAndThePaintedModel) {
    PaintSession session(Model);
    ASSERT_TRUE(session.atMarker()) << session.err();
    Bytes other = Model;
    other[secondSkin(Model).first + 20] ^= 0x0F;
    writtenMeanwhile(session.model(), other);

    EXPECT_EQ(session.finish(), 255);
    EXPECT_EQ(session.err(), "m.mdl changed on disk since it was loaded: the painted model is "
                             "kept as m.painted.mdl; m.mdl is left as it was\n");
    EXPECT_EQ(readBytes(session.model()), other);
    EXPECT_GT(changedWithin(Model, readBytes(session.dir().file("m.painted.mdl")), secondSkin(Model)),
              5u);
}

} // namespace
} // namespace tervok
