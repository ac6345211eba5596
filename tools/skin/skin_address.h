#pragma once
// Which skin picture a command works on: "K" for skin K, "K.P" for picture P
// of skin K, both counted from 1. K alone on a group of pictures means its
// first picture, and the tool says so.

#include <cstdint>
#include <string>

#include "tools/skin/skin_file.h"

namespace tervok {

struct SkinAddress {
    std::string text = "1";     // as typed
    std::string skinText = "1"; // its K
    long long skin = 1;
    long long picture = 1;
    bool pictureGiven = false;
};

// A whole decimal number, signed or not, and nothing after it: "2x", "" and
// "+" are not numbers.
bool parseWhole(const char* text, long long& number);

// Whole decimal numbers only: "2x", "" and "1." are not addresses.
bool parseSkinAddress(const char* text, SkinAddress& address);

// A picture found in the file.
struct SkinPicture {
    std::size_t record = 0;  // index into file.skins
    std::int32_t number = 0; // picture number, from 0
    std::int64_t offset = 0; // of its pixels
    std::string label;       // "2" or "2.3", for messages
    std::string note;        // said when K alone took a group's first picture
};

// Finds the picture, or gives one line why it is not in the file.
bool findSkinPicture(const SkinFile& file, const SkinAddress& address, SkinPicture& picture,
                     std::string& error);

} // namespace tervok
