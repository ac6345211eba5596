#pragma once
// The four bytes every model file starts with. The program itself reads a
// file with other ones where everything else is sound; a file refused
// anyway is refused as no model file at all, the likelier truth (a PNG, a
// text given by mistake) than whatever its header's counts would say.

#include <cstddef>
#include <cstdint>

namespace tervok {

inline constexpr char ModelIdentifier[] = "IDPO";

// Whether the file of `size` bytes has other first bytes than the
// identifier's: a file shorter than the identifier has too.
bool startsOtherwise(const std::uint8_t* bytes, std::size_t size);

// The reason for such a file: `not a model file: it starts with "\x89PNG",
// not "IDPO"` (its first four bytes, escaped); for one shorter than that,
// `not a model file: it is only "ID", not "IDPO"`, or `not a model file: it
// is empty`. Into out, which is given.
const char* notAModelReason(const std::uint8_t* bytes, std::size_t size, char* out,
                            std::size_t outSize);

} // namespace tervok
