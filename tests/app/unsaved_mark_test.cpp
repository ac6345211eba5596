// The unsaved mark in the window's title tells the truth: it is on exactly
// while the shown skin differs from the bytes the file on disk holds, whatever
// strokes, picks, undos and saves led there.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/interaction_loop.h"
#include "app/startup.h"
#include "tests/support/test_platform.h"
#include "tests/support/test_support.h"

namespace tervok {
namespace {

using testing::TempDir;

enum class Step {
    Stroke,      // a line across the skin's top rows
    OtherStroke, // another line, lower down
    Pick,        // a click on the colour bar
    OffSkin,     // a line right of the skin
    HiddenRows,  // a line below the frame's last row, over a tall skin's hidden rows
    Undo,        // U pressed and released
    Save,        // S answered with Y
    Take,        // the followed picture changed: its top row recoloured
    HiddenTake,  // the followed picture changed below the frame's rows only
};

// A followed picture whose changes the test makes: each take is the skin as
// it is with some rows in another colour.
class ChangingPicture final : public FollowedPicture {
  public:
    bool begin(const std::uint8_t*, std::size_t, const char*, const char*&) override {
        return true;
    }
    FollowTake look(const std::uint8_t* skin) override {
        if (next_.empty()) {
            return {};
        }
        picture_.swap(next_);
        next_.clear();
        long changed = 0;
        for (std::size_t i = 0; i < picture_.size(); ++i) {
            changed += picture_[i] != skin[i] ? 1 : 0;
        }
        return {FollowLook::Taken, picture_.data(), changed, "Took it\n"};
    }
    void change(const Model& model, int firstRow, int rows) {
        const int width = model.header.Skinwidth;
        next_.assign(model.skinPixels(),
                     model.skinPixels() + static_cast<std::size_t>(width) * model.header.Skinheight);
        for (int i = firstRow * width; i < (firstRow + rows) * width; ++i) {
            next_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(next_[i] ^ 0x55);
        }
    }

  private:
    std::vector<std::uint8_t> picture_, next_;
};

// The program on the headless platform, on a fixture model on disk.
class Session {
  public:
    Session(const TempDir& dir, const MdlDescription& description, bool following = false) {
        path_ = testing::writeFixture(dir, "mark.mdl", buildMdl(description));
        if (following) {
            state_->following.picture = &picture_;
        }
        const char* argv[] = {"tervok", path_.c_str()};
        started_ = startUp(2, argv, *state_, *platform_);
        platform_->onWait = [](TestPlatform& p) { p.scanCode = Scan::Y; };
    }
    bool started() const { return started_; }

    void run(Step step) {
        switch (step) {
        case Step::Stroke:
            return stroke(2, 2, 12, 3);
        case Step::OtherStroke:
            return stroke(1, 1, 9, 1);
        case Step::Pick:
            return stroke(100, 195, 100, 195);
        case Step::OffSkin:
            return stroke(200, 60, 250, 90);
        case Step::HiddenRows:
            // Mouse rows 196..199 put the stroke's points in rows 200..203.
            return stroke(262, 197, 300, 199);
        case Step::Undo:
            key(Scan::U);
            return key(Scan::U | 0x80);
        case Step::Save:
            key(Scan::S);
            return key(Scan::S | 0x80);
        case Step::Take:
            picture_.change(state_->model, 0, 1);
            return pointer(300, 150, 0);
        case Step::HiddenTake:
            picture_.change(state_->model, 200, 3);
            return pointer(300, 150, 0);
        }
    }

    bool markShown() const { return platform_->unsavedShown; }
    long reports() const { return platform_->unsavedReports; }
    // What the mark should say, from the file itself: its skin's bytes against
    // the skin the program holds.
    bool skinDiffersFromFile() const {
        const Model& model = state_->model;
        const std::size_t bytes =
            static_cast<std::size_t>(model.header.Skinwidth) * model.header.Skinheight;
        const std::vector<std::uint8_t> file = readBytes(path_);
        const auto from = file.begin() + model.layout.skinPixels;
        return !std::equal(from, from + static_cast<std::ptrdiff_t>(bytes), model.skinPixels());
    }

  private:
    void pointer(std::int16_t x, std::int16_t y, std::uint16_t buttons) {
        platform_->mouse = {buttons, x, y};
        runPass(*state_, *platform_);
    }
    void stroke(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
        pointer(x0, y0, 1);
        pointer(x1, y1, 1);
        pointer(x1, y1, 0);
    }
    void key(std::uint8_t code) {
        platform_->scanCode = code;
        runPass(*state_, *platform_);
    }

    std::string path_;
    std::unique_ptr<ProgramState> state_ = std::make_unique<ProgramState>();
    std::unique_ptr<TestPlatform> platform_ = std::make_unique<TestPlatform>();
    ChangingPicture picture_;
    bool started_ = false;
};

struct MarkCase {
    const char* what;
    int skinWidth, skinHeight;
    std::vector<Step> steps;
    std::vector<bool> markAfterEach;
};

TEST(UnsavedMark, IsOnExactlyWhileTheSkinDiffersFromTheFile) {
    const MarkCase cases[] = {
        {"a stroke", 16, 8, {Step::Stroke}, {true}},
        {"a pick only", 16, 8, {Step::Pick}, {false}},
        {"U first", 16, 8, {Step::Undo}, {false}},
        {"a stroke off the skin", 16, 8, {Step::OffSkin}, {false}},
        {"a stroke then U", 16, 8, {Step::Stroke, Step::Undo}, {true, false}},
        {"a stroke then a save", 16, 8, {Step::Stroke, Step::Save}, {true, false}},
        {"a save then U", 16, 8, {Step::Stroke, Step::Save, Step::Undo}, {true, false, true}},
        {"two strokes then U",
         16,
         8,
         {Step::Stroke, Step::OtherStroke, Step::Undo},
         {true, true, true}},
        {"a stroke, a pick, U: the pick's release is the stroke U undoes",
         16,
         8,
         {Step::Stroke, Step::Pick, Step::Undo},
         {true, true, true}},
        {"a stroke, U, the same stroke again",
         16,
         8,
         {Step::Stroke, Step::Undo, Step::Stroke},
         {true, false, true}},
        {"a stroke on a tall skin's shown rows", 320, 256, {Step::Stroke}, {true}},
        {"a stroke over a tall skin's hidden rows", 320, 256, {Step::HiddenRows}, {false}},
        {"a take", 16, 8, {Step::Take}, {true}},
        {"a take then U", 16, 8, {Step::Take, Step::Undo}, {true, false}},
        {"a take below a tall skin's shown rows, U", 320, 256, {Step::HiddenTake, Step::Undo},
         {true, false}},
        {"a take below the shown rows, a save, U", 320, 256,
         {Step::HiddenTake, Step::Save, Step::Undo}, {true, false, true}},
        {"a stroke, a take, U: the stroke stays", 16, 8, {Step::Stroke, Step::Take, Step::Undo},
         {true, true, true}},
        {"a take, a stroke, U: the take stays", 320, 256,
         {Step::HiddenTake, Step::Stroke, Step::Undo}, {true, true, true}},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const bool following = std::any_of(c.steps.begin(), c.steps.end(), [](Step step) {
            return step == Step::Take || step == Step::HiddenTake;
        });
        Session session(dir, simpleModel(c.skinWidth, c.skinHeight), following);
        ASSERT_TRUE(session.started());
        ASSERT_EQ(c.steps.size(), c.markAfterEach.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("after step " + std::to_string(i + 1));
            session.run(c.steps[i]);
            EXPECT_EQ(session.markShown(), c.markAfterEach[i]);
            EXPECT_EQ(session.skinDiffersFromFile(), c.markAfterEach[i]);
        }
    }
}

// The window shows the outcome of the last save until the skin next changes,
// so it is told of every step that changes the skin, and only of those.
TEST(UnsavedMark, TheWindowIsToldOfEveryChangeOfTheSkin) {
    const struct {
        Step step;
        bool told;
    } steps[] = {
        {Step::Stroke, true},   {Step::Stroke, false}, // the same pixels again
        {Step::Pick, false},    {Step::OtherStroke, true}, {Step::Undo, true},
        {Step::Undo, false},    {Step::Save, true}, // the mark goes off
        {Step::OffSkin, false}, {Step::Stroke, true},
    };
    TempDir dir;
    Session session(dir, simpleModel());
    ASSERT_TRUE(session.started());
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const long before = session.reports();
        session.run(steps[i].step);
        EXPECT_EQ(session.reports() > before, steps[i].told) << "step " << i + 1;
    }
}

} // namespace
} // namespace tervok
