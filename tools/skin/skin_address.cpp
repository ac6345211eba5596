/*
 * Turns a typed skin address into a place in a skin file, in two steps. Parsing checks only the
 * form, so 0, negative and huge numbers pass it. The lookup then holds both numbers against the
 * file's records, and either fills in the picture or words the error from the address as typed.
 */
#include "tools/skin/skin_address.h"

#include <cstdlib>
#include <cstring>

#include "tools/skin/text_format.h"

namespace tervok {
// One too large to hold stays out of range as the largest there is.
bool parseWhole(const char* text, long long& number) {
    // The empty test comes first because strchr also finds the terminator. The first character is
    // checked because strtoll would skip leading blanks and accept " 2".
    if (*text == '\0' || std::strchr("+-0123456789", *text) == nullptr) {
        return false;
    }
    char* end = nullptr;
    number = std::strtoll(text, &end, 10);
    return end != text && *end == '\0';
}

namespace {

std::string noSkin(const SkinFile& file, const SkinAddress& address) {
    const std::int32_t skins = file.header.Numskins;
    const char* skin = address.skinText.c_str();
    return skins == 1 ? format("%s has no skin %s: it has 1 skin\n", file.shown.c_str(), skin)
                      : format("%s has no skin %s: its skins are 1 to %d\n", file.shown.c_str(),
                               skin, skins);
}

std::string noPicture(const SkinFile& file, const SkinAddress& address, const SkinRecord& record) {
    if (!record.group) {
        return format("Skin %lld of %s is a single picture: it has no picture %lld\n", address.skin,
                      file.shown.c_str(), address.picture);
    }
    return format("Skin %lld of %s is a group of %d pictures: it has no picture %lld\n",
                  address.skin, file.shown.c_str(), record.pictures, address.picture);
}

} // namespace

bool parseSkinAddress(const char* text, SkinAddress& address) {
    address = SkinAddress{};
    address.text = text;
    const char* dot = std::strchr(text, '.');
    address.skinText = dot == nullptr ? std::string(text) : std::string(text, dot);
    // Without a dot the picture keeps its default of 1, and pictureGiven stays false so that the
    // lookup can tell "2" from "2.1".
    if (dot == nullptr) {
        return parseWhole(text, address.skin);
    }
    address.pictureGiven = true;
    // The first dot splits the text, so "1.2.3" fails on its second part, "2.3", and ".2" on its
    // empty first part.
    return parseWhole(address.skinText.c_str(), address.skin) &&
           parseWhole(dot + 1, address.picture);
}

bool findSkinPicture(const SkinFile& file, const SkinAddress& address, SkinPicture& picture,
                     std::string& error) {
    if (address.skin < 1 || address.skin > static_cast<long long>(file.skins.size())) {
        error = noSkin(file, address);
        return false;
    }
    // The range check above makes the cast and the index valid. "2.3" gives record 1 and number 2.
    const auto record = static_cast<std::size_t>(address.skin - 1);
    const SkinRecord& skin = file.skins[record];
    if (address.picture < 1 || address.picture > skin.pictures) {
        error = noPicture(file, address, skin);
        return false;
    }
    picture.record = record;
    picture.number = static_cast<std::int32_t>(address.picture - 1);
    picture.offset = file.pictureOffset(record, picture.number);
    picture.label = skin.group ? format("%lld.%lld", address.skin, address.picture)
                               : format("%lld", address.skin);
    picture.note.clear();
    if (skin.group && !address.pictureGiven) {
        picture.note = format("Skin %lld of %s is a group of %d pictures: this is its picture 1 "
                              "(%lld.P names picture P)\n",
                              address.skin, file.shown.c_str(), skin.pictures, address.skin);
    }
    return true;
}

} // namespace tervok
