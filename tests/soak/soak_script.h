#pragma once
// The soak's replay script: a long, seeded, random session of a person at the
// program — strokes across the skin and elsewhere, colour picks, the spin,
// both buttons, every bound key held or tapped, the save question answered Y
// or N after keys that must not answer it — written for tervok-replay.

#include <cstdint>
#include <string>

namespace tervok::soak {

struct SoakPlan {
    long passes = 0;        // passes before the closing Escape
    std::uint64_t seed = 1; // the same seed gives the same script
    int skinWidth = 0;      // where strokes should land: the shown skin
    int skinRows = 0;
    long markAt = 10000;     // the early marker's pass
    std::string earlyMarker; // `shot` files written after markAt passes
    std::string endMarker;   // and after the last pass
};

struct SoakScript {
    std::string text;
    long passes = 0;   // passes the script runs, Escape's own not counted
    long saves = 0;    // questions answered Y
    long declines = 0; // questions answered N
};

SoakScript writeSoakScript(const SoakPlan& plan);

} // namespace tervok::soak
