#pragma once
// Where the desktop's programs send the user with a model whose skins tervok
// cannot show: tervok-skin, installed beside them, works on any skin.

namespace tervok {

inline constexpr char SkinToolHint[] = " (tervok-skin can export and import its skins)";

} // namespace tervok
