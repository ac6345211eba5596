/*
 * Writes a model to a temporary directory, starts the program on it and drives it pass by pass.
 * Keys and pointer are set on the platform, runPass acts on them, and tests compare the resulting
 * skin or file with the bytes kept from the start.
 */
#pragma once
// A fixture model on disk, started on the headless platform, ready for passes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/interaction_loop.h"
#include "app/startup.h"
#include "tests/support/test_platform.h"
#include "tests/support/test_support.h"

namespace tervok::testing {

class StartedProgram : public ::testing::Test {
  protected:
    TempDir dir;
    std::string path;
    std::vector<std::uint8_t> fileAtStart;
    std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
    std::unique_ptr<TestPlatform> platform = std::make_unique<TestPlatform>();

    void SetUp() override {
        fileAtStart = buildMdl(simpleModel());
        path = writeFixture(dir, "fixture.mdl", fileAtStart);
        const char* argv[] = {"tervok", path.c_str()};
        // A fatal failure here makes the framework skip the test body, so tests can count on a
        // loaded model.
        ASSERT_TRUE(startUp(2, argv, *state, *platform));
    }

    // One pass with the given byte as the newest from the keyboard.
    bool pass(std::uint8_t key) {
        platform->scanCode = key;
        return runPass(*state, *platform);
    }
    // Stops at the first pass that ends the program; a count of 0 gives true.
    bool passes(std::uint8_t key, int count) {
        for (int i = 0; i < count; ++i) {
            if (!pass(key)) {
                return false;
            }
        }
        return true;
    }
    void pointer(std::int16_t x, std::int16_t y, std::uint16_t buttons) {
        platform->mouse = {buttons, x, y};
    }

    // A stroke from (2, 2) to (8, 2) on the shown skin, committed on release.
    void paintAStroke() {
        // The painted line runs from (6, 6) to (12, 6): stroke points lie 4 pixels right of and
        // below the pointer.
        pointer(2, 2, 1);
        pass(0);
        pointer(8, 2, 1);
        pass(0);
        pointer(8, 2, 0);
        pass(0);
    }

    std::vector<std::uint8_t> skin() const {
        const Model& model = state->model;
        const std::uint8_t* pixels = model.skinPixels();
        return {pixels, pixels + model.header.Skinwidth * model.header.Skinheight};
    }
    std::vector<std::uint8_t> skinAtStart() const {
        const auto& header = state->model.header;
        // The offset comes from the loaded model, the bytes from the kept copy, which painting
        // cannot alter.
        const auto from = fileAtStart.begin() + state->model.layout.skinPixels;
        return {from, from + header.Skinwidth * header.Skinheight};
    }
    std::vector<std::uint8_t> fileNow() const { return readBytes(path); }
    const ViewState& view() const { return state->pipeline.view; }
};

} // namespace tervok::testing
