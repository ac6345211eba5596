#pragma once
// Whether tervok itself can show a model: its own start-up checks, run on the
// bytes tervok-skin has read, with its own refusal line.

#include <cstdint>
#include <string>
#include <vector>

namespace tervok {

// "" where tervok opens the model, else the line tervok prints to refuse it
// (its line break included).
std::string tervokRefusal(const std::vector<std::uint8_t>& bytes, const std::string& name);

// The reason alone, out of such a line: what follows "NAME: ", without the
// line break (the model read here is given no words for where else its
// skins can be worked on: this is that place).
std::string refusalReason(const std::string& line, const std::string& name);

} // namespace tervok
