#pragma once
// Whether tervok itself can show a model: its own start-up checks, run on the
// bytes tervok-skin has read, with its own refusal line.

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_limits.h"

namespace tervok {

// "" where tervok opens the model with these limits, else the line tervok
// prints to refuse it (its line break included), and the line that says
// --large opens it where it does.
std::string tervokRefusal(const std::vector<std::uint8_t>& bytes, const std::string& name,
                          const ModelLimits& limits = OriginalLimits);

// The reason alone, out of such a refusal: what follows "NAME: " on its first
// line, without the line break (the model read here is given no words for
// where else its skins can be worked on: this is that place).
std::string refusalReason(const std::string& line, const std::string& name);

} // namespace tervok
