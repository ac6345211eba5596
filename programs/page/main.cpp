// The program in a web browser: the page calls tervok_run with the name of
// the file it holds, once for each file the user opens, and awaits the end.

#include <memory>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "app/startup.h"
#include "platform/pure/key_table.h"
#include "model/printable_text.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_platform.h"
#include "tools/skin/skin_follow.h"
#include "tools/skin/text_format.h"

namespace {

// The picture chosen with "Follow a PNG…": the page looks at the file twice a
// second while it is shown and tells each change by a new version; the pass
// after it takes the picture as the window takes a followed file.
class PageFollower final : public tervok::SkinFollower {
public:
    PageFollower() : SkinFollower(false) {}

protected:
    bool pictureChanged(tervok::ImageSource& source) override {
        const int version = tervok::page::followedVersion();
        if (version == 0 || version == seen_) {
            return false;
        }
        seen_ = version;
        char name[256] = "";
        std::size_t size = 0;
        int found = tervok::page::followedPicture(bytes_.data(), bytes_.size(), &size, name,
                                                  sizeof name);
        if (found == 2) {
            bytes_.resize(size);
            found = tervok::page::followedPicture(bytes_.data(), bytes_.size(), &size, name,
                                                  sizeof name);
        }
        name_ = name;
        shown_ = tervok::shownName(name);
        // A picture gone is read by its name, which then finds nothing.
        source = {name_.c_str(), found == 0 ? bytes_.data() : nullptr, found == 0 ? size : 0};
        return true;
    }
    const std::string& pictureShown() const override { return shown_; }

private:
    int seen_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::string name_, shown_;
};

} // namespace

// With `large` not 0, as tervok --large. A refusal that --large would not make
// is told to the page, which offers to open the file so.
extern "C" int tervok_run(const char* fileName, int large) {
    // Each run starts afresh, as a new process would, with stores of its own.
    auto state = std::make_unique<tervok::ProgramState>();
    // A file the painter cannot show still has its skins worked on here,
    // by the tools beside the canvas.
    state->model.image.skinsElsewhere = " (the page's tools can still export and import its skins)";
    // The page's own lines name the file as the console does, its invisible
    // characters escaped (the title does so too, through the platform).
    auto shown = std::make_unique<char[]>(tervok::PrintableNameBytes);
    tervok::page::showName(tervok::printable(fileName, shown.get(), tervok::PrintableNameBytes));
    tervok::WebPlatform platform(fileName);
    PageFollower follower;
    state->following.picture = &follower;
    const tervok::ModelCommandLine line = tervok::modelCommandLine(fileName, large != 0);
    const int status = tervok::runProgram(line.argc, line.argv, *state, platform);
    if (state->largeOpensIt) {
        tervok::page::offerLargeModel();
    }
    return status;
}

// The key the program reads a key event of the page as (its place as a USB
// usage, the character it shows): the page's tests ask it what they type.
extern "C" int tervok_key_usage(int usage, int symbol) {
    return tervok::labelledUsage(usage, symbol);
}
