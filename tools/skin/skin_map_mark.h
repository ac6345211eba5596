#pragma once
// The text chunk that marks a skin map: a picture for reference, whose lines
// and dots would become paint if it were imported as a skin.

namespace tervok {

inline constexpr char SkinMapKeyword[] = "tervok-skin mesh";

} // namespace tervok
