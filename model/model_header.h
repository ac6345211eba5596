#pragma once
// The header values, copied once out of the image under the file's own labels.

#include <cstdint>

#include "model/model_image.h"

namespace tervok {

inline constexpr int ModelHeaderBytes = 84;

struct ModelHeader {
    std::int32_t ID = 0;
    std::int32_t Version = 0;
    float Scalex = 0, Scaley = 0, Scalez = 0;
    float Originx = 0, Originy = 0, Originz = 0;
    float Radius = 0;
    float Offsetx = 0, Offsety = 0, Offsetz = 0;
    std::int32_t Numskins = 0;
    std::int32_t Skinwidth = 0;
    std::int32_t Skinheight = 0;
    std::int32_t Numverts = 0;
    std::int32_t Numtris = 0;
    std::int32_t Numframes = 0;
    std::int32_t Unknown = 0;
};

// Copies offsets 0 to 75 of the image; validates nothing.
void parseModelHeader(const ModelImage& image, ModelHeader& header);
// The same from the first 76 of `ModelHeaderBytes` bytes at `at`.
void parseModelHeader(const std::uint8_t* at, ModelHeader& header);

} // namespace tervok
