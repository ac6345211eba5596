/*
 * Keeps a copy of the skin bytes that can change and compares the live skin with it. Room, copy,
 * comparison and save span all take their length from one helper, so they agree only while
 * wholeSkin and the model's size stay as they were when the room was made.
 */
#include "app/saved_skin.h"

#include <cstring>
#include <new>

#include "screen/painting.h"

namespace tervok {
namespace {

// The shown rows lie one after another in the skin, as do all of its rows:
// one block of bytes either way.
std::size_t changeableBytes(bool wholeSkin, const Model& model) {
    // With no shown rows the count is 0 even for a whole skin, so nothing is copied or compared.
    const int rows = wholeSkin && shownSkinRows(model) > 0 ? model.header.Skinheight
                                                           : shownSkinRows(model);
    return static_cast<std::size_t>(rows) * static_cast<std::size_t>(model.header.Skinwidth);
}

} // namespace

bool makeSavedSkinRoom(SavedSkin& saved, const Model& model, bool wholeSkin) {
    saved.wholeSkin = wholeSkin;
    // The extra byte keeps the request above zero for an empty skin; a failed allocation leaves
    // nullptr.
    saved.pixels.reset(new (std::nothrow) std::uint8_t[changeableBytes(wholeSkin, model) + 1]);
    return saved.pixels != nullptr;
}

void rememberSavedSkin(SavedSkin& saved, const Model& model) {
    const std::size_t bytes = changeableBytes(saved.wholeSkin, model);
    if (bytes > 0) {
        std::memcpy(saved.pixels.get(), model.skinPixels(), bytes);
    }
}

bool differsFromSaved(const SavedSkin& saved, const Model& model) {
    const std::size_t bytes = changeableBytes(saved.wholeSkin, model);
    return bytes > 0 && std::memcmp(saved.pixels.get(), model.skinPixels(), bytes) != 0;
}

PaintedSpan paintableSpan(const SavedSkin& saved, const Model& model) {
    return {static_cast<std::size_t>(model.layout.skinPixels),
            changeableBytes(saved.wholeSkin, model)};
}

} // namespace tervok
