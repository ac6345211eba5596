/*
 * Copies the header out of raw bytes, one 4-byte field at a time from fixed offsets; both
 * overloads end in the same reads, which need 76 readable bytes.
 */
#include "model/model_header.h"

#include "model/records.h"

namespace tervok {

void parseModelHeader(const ModelImage& image, ModelHeader& header) {
    parseModelHeader(image.bytes, header);
}

void parseModelHeader(const std::uint8_t* at, ModelHeader& header) {
    header.ID = readInt32(at + 0);
    header.Version = readInt32(at + 4);
    header.Scalex = readFloat32(at + 8);
    header.Scaley = readFloat32(at + 12);
    header.Scalez = readFloat32(at + 16);
    header.Originx = readFloat32(at + 20);
    header.Originy = readFloat32(at + 24);
    header.Originz = readFloat32(at + 28);
    header.Radius = readFloat32(at + 32);
    header.Offsetx = readFloat32(at + 36);
    header.Offsety = readFloat32(at + 40);
    header.Offsetz = readFloat32(at + 44);
    // The six counts from here, offsets 48 to 71, are the bytes sameLayout compares in
    // disk_change.cpp, so the two must agree.
    header.Numskins = readInt32(at + 48);
    header.Skinwidth = readInt32(at + 52);
    header.Skinheight = readInt32(at + 56);
    header.Numverts = readInt32(at + 60);
    header.Numtris = readInt32(at + 64);
    header.Numframes = readInt32(at + 68);
    header.Unknown = readInt32(at + 72);
}

} // namespace tervok
