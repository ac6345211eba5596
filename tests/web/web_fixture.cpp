// tervok-web-fixture KIND OUT.mdl: the models of the page's tests, made as
// the tools' tests make theirs.
//   grouped: a second skin that is a group of three pictures, each of its
//            own pattern, beside two single skins (the choices K.P);
//   framed:  two skins and five single frames, each of another shape (paint
//            of skin 2 on frame 5 without the real-world models).

#include <cstdio>
#include <cstring>

#include "tests/tools/skin_fixtures.h"

namespace {

tervok::MdlDescription grouped() {
    tervok::MdlDescription model = tervok::testing::threeSkinModel(64, 48);
    model.skinGroups[1] = 1;
    model.skins[1] = tervok::testing::skinGroup({tervok::testing::skinPattern(64, 48, 4),
                                                 tervok::testing::skinPattern(64, 48, 5),
                                                 tervok::testing::skinPattern(64, 48, 6)});
    return model;
}

tervok::MdlDescription framed() {
    tervok::MdlDescription model = tervok::testing::threeSkinModel(96, 64);
    model.skins.pop_back();
    model.skinGroups.pop_back();
    model.numFrames = 5;
    std::vector<std::uint8_t> frames;
    for (std::uint8_t frame = 2; frame <= 5; ++frame) {
        frames.insert(frames.end(), 4 + 24, 0); // a single frame; its box and name
        const auto far = static_cast<std::uint8_t>(150 + 20 * frame);
        const auto near = static_cast<std::uint8_t>(70 - 10 * frame);
        frames.insert(frames.end(),
                      {far, near, far, 0, near, far, near, 0, 128, 128, near, 0, far, far, far, 0});
    }
    model.trailer = frames;
    return model;
}

} // namespace

int main(int argc, char** argv) {
    const bool known = argc == 3 && (std::strcmp(argv[1], "grouped") == 0 ||
                                     std::strcmp(argv[1], "framed") == 0);
    if (!known) {
        std::fputs("Usage: tervok-web-fixture grouped|framed OUT.mdl\n", stderr);
        return 1;
    }
    const tervok::MdlDescription model =
        std::strcmp(argv[1], "grouped") == 0 ? grouped() : framed();
    return tervok::writeBytes(argv[2], tervok::buildMdl(model)) ? 0 : 1;
}
