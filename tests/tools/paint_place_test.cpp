// tervok-skin paint holds the model's place from its start, as tervok does:
// what another program does to the model's name during the session (which
// may last hours) decides nothing about where the painted skin goes, and
// what another program wrote to the model meanwhile is not lost.

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/soak/replay_child.h"
#include "tests/support/test_support.h"
#include "tests/tools/skin_fixtures.h"
#include "model/model_layout.h"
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
// test; S, Y, the marker after the save, and Escape.
std::string sessionScript(const std::string& marker, const std::string& saved) {
    return "pass\nmouse 1 1 1\npass\nmouse 12 6 1\npass\nmouse 12 6 0\npass\nshot " + marker +
           "\nkey 0x1f\npass\nkey 0x9f\nkey 0x15\npass\nkey 0x95\npass\nshot " + saved +
           "\nkey 1\npass\n";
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

// `paint FOLDER/m.mdl 2` (m.mdl where no folder is given) through a script,
// met at its two markers. `prepare`, where given, makes the folder first.
class PaintSession {
  public:
    explicit PaintSession(const Bytes& model, const std::string& folder = "",
                          bool (*prepare)(const std::string& folder) = nullptr)
        : marker_(dir_.file("marker")), saved_(dir_.file("saved")) {
        const std::string name = folder.empty() ? "m.mdl" : folder + "/m.mdl";
        if (!folder.empty()) {
            prepared_ = prepare != nullptr ? prepare(dir_.file(folder))
                                           : ::mkdir(dir_.file(folder).c_str(), 0755) == 0;
        }
        model_ = testing::writeFixture(dir_, name, model);
        const std::string text = sessionScript(marker_.path(), saved_.path());
        testing::writeFixture(dir_, "session.txt", {text.begin(), text.end()});
        child_ = replay::spawn(TERVOK_SKIN_PROGRAM, {"paint", name, "2", "--replay", "session.txt"},
                               dir_.path(), dir_.file("out"), dir_.file("err"));
    }
    ~PaintSession() { child_.kill(); }

    bool prepared() const { return prepared_; }
    bool atMarker() { return marker_.reach(child_); }
    // Past the first marker, until tervok has saved its copy.
    bool atSaved() {
        return marker_.reach(child_) && marker_.release(child_) && saved_.reach(child_);
    }
    // Lets the session go on to its end; gives its exit status.
    int finish() {
        // A marker not yet reached reads as drained: each is reached first.
        if (!marker_.reach(child_) || !marker_.release(child_) || !saved_.reach(child_) ||
            !saved_.release(child_)) {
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
    bool prepared_ = true;
    replay::Marker marker_, saved_;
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

namespace fs = std::filesystem;

unsigned modeOf(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : ~0u;
}

// The one file tervok's copy is made as, in the folder, or "".
std::string copyIn(const std::string& folder) {
    for (const std::string& name : testing::entriesOf(folder)) {
        if (name.rfind(".m.mdl.tervok-paint-", 0) == 0) {
            return name;
        }
    }
    return "";
}

// A small file system of its own for the model's folder (root only), and a
// filler that takes what is left of it, in the scratch folder's pd.
bool smallDisk(const std::string& folder) {
    return ::mkdir(folder.c_str(), 0755) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
}
bool fillDisk(const std::string& dir) {
    // Only ever the small one: never the disk the scratch folder is on.
    const std::string folder = dir + "/pd";
    struct statvfs disk;
    if (::statvfs(folder.c_str(), &disk) != 0 || disk.f_blocks * disk.f_frsize > (1u << 20)) {
        return false;
    }
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(1024, 'x');
    while (filler.write(block.data(), block.size())) {
    }
    return fs::file_size(folder + "/filler") > 0;
}

// The paint's own pixels: what the session painted alone, into the model.
Bytes paintedAlone() {
    PaintSession session(Model);
    EXPECT_EQ(session.finish(), 0) << session.err();
    return readBytes(session.model());
}

// What is done to the model's folder while paint runs, and what must come of it.
struct PaintFault {
    const char* what;
    bool smallDisk;                                          // the folder a tmpfs of its own
    std::function<bool(const std::string& dir)> beforeSave;  // at the first marker
    std::function<bool(const std::string& dir)> afterSave;   // once tervok saved its copy
    int status;
    // The message on standard error: %c stands for tervok's copy's name.
    const char* error;
    const char* modelNow; // where the model is then, in the scratch folder
    bool copyKept;
};

bool changePaintedSkin(const std::string& dir) {
    Bytes other = Model;
    other[secondSkin(Model).first + 20] ^= 0x0F;
    return writeBytes(dir + "/pd/m.mdl", other);
}
bool nothing(const std::string&) {
    return true;
}

const PaintFault PaintFaults[] = {
    // Failed before: "Cannot read back tervok's copy of pd/m.mdl (No such
    // file or directory)", the paint left in a copy no message named.
    {"the folder renamed", false,
     [](const std::string& dir) { return ::rename((dir + "/pd").c_str(), (dir + "/pe").c_str()) == 0; },
     nothing, 0, "", "pe/m.mdl", false},
    // Failed before: the decoy was read and written into the real model.
    {"the folder renamed and a decoy copy at the old path", false,
     [](const std::string& dir) {
         const std::string copy = copyIn(dir + "/pd");
         if (copy.empty() || ::rename((dir + "/pd").c_str(), (dir + "/pe").c_str()) != 0 ||
             ::mkdir((dir + "/pd").c_str(), 0755) != 0) {
             return false;
         }
         Bytes decoy = readBytes(dir + "/pe/" + copy);
         std::fill(decoy.begin() + FirstSkinPixels, decoy.begin() + FirstSkinPixels + 16 * 8, 7);
         return writeBytes(dir + "/pd/" + copy, decoy);
     },
     nothing, 0, "", "pe/m.mdl", false},
    // Failed before: the copy holding the saved paint was removed.
    {"a full disk", true, nothing, fillDisk, 255,
     "Error saving file. pd/m.mdl: cannot write the new file in pd/: No space left on device; it "
     "is left as it was; the paint is kept in tervok's copy pd/%c\n",
     "pd/m.mdl", true},
    {"a change in the painted skin and no room for the painted model", true, changePaintedSkin,
     fillDisk, 255,
     "pd/m.mdl changed on disk since it was loaded, and the painted model cannot be kept beside "
     "it (cannot write m.painted.mdl: No space left on device); pd/m.mdl is left as it was; the "
     "paint is kept in tervok's copy pd/%c\n",
     "pd/m.mdl", true},
    {"a change in the painted skin and every kept name taken", false,
     [](const std::string& dir) {
         for (int n = 1; n < 100; ++n) {
             const std::string name =
                 n == 1 ? "m.painted.mdl" : "m.painted-" + std::to_string(n) + ".mdl";
             if (!writeBytes(dir + "/pd/" + name, {'t', 'a', 'k', 'e', 'n'})) {
                 return false;
             }
         }
         return changePaintedSkin(dir);
     },
     nothing, 255,
     "pd/m.mdl changed on disk since it was loaded, and the painted model cannot be kept beside "
     "it (cannot create m.painted-99.mdl: File exists); pd/m.mdl is left as it was; the paint is "
     "kept in tervok's copy pd/%c\n",
     "pd/m.mdl", true},
};

TEST(PaintPlace, ThePaintSavedInTervoksCopyIsNeverLostNorTakenFromAnotherFile) {
    const Bytes alone = paintedAlone();
    ASSERT_EQ(alone.size(), Model.size());
    const Span skin = secondSkin(Model);
    for (const PaintFault& fault : PaintFaults) {
        SCOPED_TRACE(fault.what);
        if (fault.smallDisk && ::geteuid() != 0) {
            std::printf("[ SKIPPED  ] %s: a small file system of its own needs root\n", fault.what);
            continue;
        }
        PaintSession session(Model, "pd", fault.smallDisk ? smallDisk : nullptr);
        const std::string dir = session.dir().path();
        struct Unmount {
            std::string folder;
            bool mounted;
            ~Unmount() {
                if (mounted) {
                    ::umount2(folder.c_str(), MNT_DETACH);
                }
            }
        } unmount{dir + "/pd", fault.smallDisk};
        ASSERT_TRUE(session.prepared()) << std::strerror(errno);
        // The model private: its copies are too.
        ASSERT_EQ(::chmod((dir + "/pd/m.mdl").c_str(), 0640), 0);
        ASSERT_TRUE(session.atMarker()) << session.err();
        ASSERT_TRUE(fault.beforeSave(dir));
        ASSERT_TRUE(session.atSaved()) << session.err();
        const std::string folder = dir + "/" + fs::path(fault.modelNow).parent_path().string();
        const std::string copy = copyIn(folder);
        ASSERT_FALSE(copy.empty());
        const Bytes savedCopy = readBytes(folder + "/" + copy);
        ASSERT_TRUE(fault.afterSave(dir));
        const Bytes beforeWriteBack = readBytes(dir + "/" + fault.modelNow);

        EXPECT_EQ(session.finish(), fault.status);
        std::string error = fault.error;
        if (const std::size_t at = error.find("%c"); at != std::string::npos) {
            error.replace(at, 2, copy);
        }
        EXPECT_EQ(session.err(), error);
        const Bytes model = readBytes(dir + "/" + fault.modelNow);
        EXPECT_EQ(model, fault.status == 0 ? alone : beforeWriteBack);
        if (fault.copyKept) {
            // The copy as tervok saved it: the painted skin as its first.
            EXPECT_EQ(copyIn(folder), copy);
            const Bytes kept = readBytes(folder + "/" + copy);
            EXPECT_EQ(kept, savedCopy);
            if (kept.size() == Model.size()) {
                EXPECT_EQ(Bytes(kept.begin() + FirstSkinPixels,
                                kept.begin() + FirstSkinPixels + 16 * 8),
                          Bytes(alone.begin() + long(skin.first), alone.begin() + long(skin.end)));
            }
            EXPECT_EQ(modeOf(folder + "/" + copy), 0640u);
        } else {
            EXPECT_EQ(copyIn(folder), "");
        }
    }
}

// Failed before: m.painted.mdl was 644 beside a private model.
TEST(PaintPlace, ThePaintedModelKeptBesideAPrivateModelIsPrivate) {
    PaintSession session(Model, "pd");
    const std::string dir = session.dir().path();
    ASSERT_EQ(::chmod((dir + "/pd/m.mdl").c_str(), 0600), 0);
    ASSERT_TRUE(session.atMarker()) << session.err();
    ASSERT_TRUE(changePaintedSkin(dir));
    EXPECT_EQ(session.finish(), 255);
    EXPECT_EQ(session.err(), "pd/m.mdl changed on disk since it was loaded: the painted model is "
                             "kept as pd/m.painted.mdl; pd/m.mdl is left as it was\n");
    EXPECT_EQ(modeOf(dir + "/pd/m.painted.mdl"), 0600u);
    EXPECT_EQ(modeOf(dir + "/pd/m.mdl"), 0600u);
}

} // namespace
} // namespace tervok
