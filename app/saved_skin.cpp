#include "app/saved_skin.h"

#include <cstddef>
#include <cstring>

#include "screen/painting.h"

namespace tervok {
namespace {

// The shown rows lie one after another in the skin: one block of bytes.
std::size_t shownSkinBytes(const Model& model) {
    return static_cast<std::size_t>(shownSkinRows(model)) *
           static_cast<std::size_t>(model.header.Skinwidth);
}

} // namespace

void rememberSavedSkin(SavedSkin& saved, const Model& model) {
    const std::size_t bytes = shownSkinBytes(model);
    if (bytes > 0) {
        std::memcpy(saved.pixels, model.skinPixels(), bytes);
    }
}

bool differsFromSaved(const SavedSkin& saved, const Model& model) {
    const std::size_t bytes = shownSkinBytes(model);
    return bytes > 0 && std::memcmp(saved.pixels, model.skinPixels(), bytes) != 0;
}

PaintedSpan paintableSpan(const Model& model) {
    return {static_cast<std::size_t>(model.layout.skinPixels), shownSkinBytes(model)};
}

} // namespace tervok
