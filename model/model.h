#pragma once
// The one model the program works on: its image and what start-up derived from it.

#include "model/model_header.h"
#include "model/model_image.h"
#include "model/model_layout.h"

namespace tervok {

struct Model {
    ModelImage image;
    ModelHeader header;
    ModelLayout layout;

    // The first skin's pixels; painting and undo rewrite them in place.
    std::uint8_t* skinPixels() { return image.bytes + layout.skinPixels; }
    const std::uint8_t* skinPixels() const { return image.bytes + layout.skinPixels; }
};

} // namespace tervok
