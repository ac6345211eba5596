// A libFuzzer target: the bytes of a model file, run through what tervok does
// with a file a user opens. The start-up checks must refuse it before the
// display is touched, or it must survive the decode, a textured and a
// wireframe pass, the skin view with its dots, strokes, a colour pick, the
// spin, the help text, an undo and a save; and the save must give back every
// byte of the file except the first skin's pixels.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/interaction_loop.h"
#include "app/startup.h"
#include "model/model_limits.h"
#include "tests/support/test_platform.h"
#include "screen/painting.h"

namespace tervok {
namespace {

constexpr char FileName[] = "fuzz.mdl";

// The headless platform with the file held in memory: reads come from the
// input, saves are captured.
class MemoryFilePlatform : public TestPlatform {
  public:
    MemoryFilePlatform(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
        replaceOverride = [this](const char*, const std::uint8_t* bytes, std::size_t count) {
            saves.emplace_back(bytes, bytes + count);
            return true;
        };
        // The save question is answered yes as soon as it waits.
        onWait = [](TestPlatform& platform) { platform.scanCode = Scan::Y; };
    }

    ReadResult readModel(const char*, std::uint8_t* dest, std::size_t capacity,
                         std::size_t& bytesRead) override {
        bytesRead = size_;
        if (size_ > capacity) {
            return ReadResult::TooLarge;
        }
        if (size_ > 0) {
            std::memcpy(dest, data_, size_);
        }
        return ReadResult::Ok;
    }

    std::vector<std::vector<std::uint8_t>> saves;

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// A broken property is a finding: abort so that libFuzzer keeps the input.
void require(bool property) {
    if (!property) {
        std::abort();
    }
}

struct Input {
    const std::uint8_t* data;
    std::size_t size;
};

// The bytes that may differ from the file: the first skin's pixels, and of
// those only the rows the screen shows, the only ones painting reaches.
struct SkinRange {
    std::size_t begin, end;
};

SkinRange skinRange(const Model& model) {
    const auto begin = static_cast<std::size_t>(model.layout.skinPixels);
    const auto shown = std::size_t(model.header.Skinwidth) * std::size_t(shownSkinRows(model));
    return {begin, begin + shown};
}

bool sameOutsideSkin(const std::uint8_t* bytes, std::size_t size, Input input, SkinRange skin) {
    // The start-up checks keep the first skin inside the file.
    require(skin.begin <= skin.end && skin.end <= input.size);
    return size == input.size && std::memcmp(bytes, input.data, skin.begin) == 0 &&
           std::memcmp(bytes + skin.end, input.data + skin.end, size - skin.end) == 0;
}

std::vector<std::uint8_t> skinNow(const Model& model) {
    const SkinRange skin = skinRange(model);
    return {model.image.bytes + skin.begin, model.image.bytes + skin.end};
}

bool pass(ProgramState& state, MemoryFilePlatform& platform, MouseReading mouse, std::uint8_t key) {
    platform.mouse = mouse;
    platform.scanCode = key;
    return runPass(state, platform);
}

constexpr std::uint8_t Release = 0x80;

// The passes a user's session might make, with checks between them.
void runSession(ProgramState& state, MemoryFilePlatform& platform, Input input) {
    const Model& model = state.model;
    const int rows = shownSkinRows(model);
    const auto right = static_cast<std::int16_t>(rows > 0 ? model.header.Skinwidth - 1 : 100);
    const auto bottom = static_cast<std::int16_t>(rows > 0 ? rows - 1 : 100);
    const auto middle = static_cast<std::int16_t>(bottom / 2);
    const MouseReading rest = {0, 160, 100};

    // Textured as loaded; then a diagonal stroke across the skin, drawn in
    // wireframe, committed on release in a pass that F2 turns back to
    // textured, so that the stroke shows on the model at once.
    require(pass(state, platform, rest, 0));
    require(pass(state, platform, {1, 0, 0}, Scan::F2));
    require(pass(state, platform, {1, right, bottom}, Scan::F2 | Release));
    require(pass(state, platform, {0, right, bottom}, Scan::F2));
    // A colour picked from the bar (itself a stroke), then wireframe again.
    require(pass(state, platform, {1, 37, 195}, Scan::F2 | Release));
    require(pass(state, platform, {0, 37, 195}, Scan::F2));
    const std::vector<std::uint8_t> beforeLastStroke = skinNow(model);
    // The help text on, a stroke across the middle ended by the right button,
    // which then spins the model.
    require(pass(state, platform, {1, 0, middle}, Scan::F2 | Release));
    require(pass(state, platform, {1, 319, middle}, Scan::F1));
    require(pass(state, platform, {2, 319, middle}, Scan::F1 | Release));
    // Undo gives back the skin as it stood before the last stroke.
    require(pass(state, platform, {2, 319, 199}, Scan::U));
    require(skinNow(model) == beforeLastStroke);
    // S, answered Y: one save, of the file with only its skin changed.
    require(pass(state, platform, rest, Scan::S));
    require(platform.saves.size() == 1);
    const std::vector<std::uint8_t>& saved = platform.saves.front();
    require(sameOutsideSkin(saved.data(), saved.size(), input, skinRange(model)));
    require(std::memcmp(saved.data(), model.image.bytes, saved.size()) == 0);
    require(!pass(state, platform, rest, Scan::Escape));
}

// Nothing but the first skin's pixels ever changes in the image, and the
// store past the file stays zero.
void checkImage(const Model& model, Input input) {
    const ModelImage& image = model.image;
    require(image.modelFileSize == static_cast<std::int32_t>(input.size));
    require(sameOutsideSkin(image.bytes, input.size, input, skinRange(model)));
    static const std::uint8_t zeros[ModelStoreBytes] = {};
    require(std::memcmp(image.bytes + input.size, zeros, ModelStoreBytes - input.size) == 0);
}

// The stores live across inputs: fresh ones for every input would cost more
// in page faults than the run itself. Each input starts from a new state.
struct Stores {
    std::optional<ProgramState> state;
    std::optional<MemoryFilePlatform> platform;
    WorkArea workArea;
};
Stores stores;

WorkArea* reuseWorkArea() {
    std::memset(&stores.workArea, 0, sizeof stores.workArea);
    return &stores.workArea;
}

int fuzzOne(Input input) {
    ProgramState& state = stores.state.emplace();
    MemoryFilePlatform& platform = stores.platform.emplace(input.data, input.size);
    const char* argv[] = {"tervok", FileName, nullptr};
    const bool started = startUp(2, argv, state, platform, {reuseWorkArea});
    if (!started) {
        // A refusal comes before the display is touched and says why, in one
        // line after the memory's (and the line that sends a file the larger
        // limits open to --large); a refused file is never said to be loaded.
        std::string said = platform.consoleOutput;
        if (said.ends_with(LargeOpensIt)) {
            said.resize(said.size() - std::strlen(LargeOpensIt));
        }
        const std::string memoryLine = "Main mem ok\n";
        require(platform.modeSwitches == 0 && platform.displayMode == TextMode);
        require(said.starts_with(memoryLine) && said.size() > memoryLine.size());
        // The reason is one line; a limit that --large lifts adds the one that says so.
        std::string_view reason(said);
        reason.remove_prefix(memoryLine.size());
        if (reason.ends_with(LargeOpensIt) && reason.size() > std::strlen(LargeOpensIt)) {
            reason.remove_suffix(std::strlen(LargeOpensIt));
        }
        require(reason.find('\n') == reason.size() - 1);
        require(said.find("Loaded") == std::string::npos);
    } else {
        runSession(state, platform, input);
        checkImage(state.model, input);
    }
    // The work area is the harness's, not the program's to free.
    [[maybe_unused]] WorkArea* own = state.workArea.release();
    return 0;
}

} // namespace
} // namespace tervok

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tervok::fuzzOne({data, size});
}
