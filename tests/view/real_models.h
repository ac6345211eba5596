#pragma once
// The real-world models the view tests draw, and the views they draw them
// in: from the start view's distance down to the nearest the keys reach.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/work_area.h"
#include "model/base_vertices.h"
#include "model/model.h"
#include "model/model_checks.h"
#include "model/model_header.h"
#include "tests/support/test_support.h"
#include "tests/model_writer/mdl_writer.h"
#include "view/transform.h"

namespace tervok::testing {

// Every model of the folder that the program opens.
inline const char* const RealModelNames[] = {"armor",  "backpack", "bolt",     "eyes",    "fish",
                                             "g_nail", "h_player", "teleport", "v_rock2", "zombie"};

// The model file loaded, checked and decoded as start-up does it; a failure
// is reported as a test failure and gives false.
inline bool loadModelFile(const std::string& name, const std::string& path, Model& model,
                          BaseVertex* base) {
    const std::vector<std::uint8_t> bytes = readBytes(path);
    if (bytes.empty() || bytes.size() > model.image.capacity) {
        ADD_FAILURE() << name << ": cannot read it";
        return false;
    }
    std::memcpy(model.image.bytes, bytes.data(), bytes.size());
    model.image.modelFileSize = static_cast<std::int32_t>(bytes.size());
    parseModelHeader(model.image, model.header);
    char message[256];
    if (checkModel(model, message, sizeof message) != nullptr) {
        ADD_FAILURE() << name << ": " << message;
        return false;
    }
    decodeBaseVertices(model.image, model.header, model.layout, base);
    return true;
}

// The same for a model of the real-world folder, by name.
inline bool loadRealModel(const std::string& name, Model& model, BaseVertex* base) {
    return loadModelFile(name, sharedModelsDir() + "/" + name + ".mdl", model, base);
}

// A real model with its base vertices, for tests run once per model.
struct RealModel {
    std::unique_ptr<Model> model = std::make_unique<Model>();
    std::unique_ptr<BaseVertex[]> base = std::make_unique<BaseVertex[]>(BaseVertexCapacity);
    bool loaded = false;
    explicit RealModel(const std::string& name) : loaded(loadRealModel(name, *model, base.get())) {}
};

class EachRealModel : public ::testing::TestWithParam<const char*> {};

inline std::string realModelTestName(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}

// 80 views: eight depths the keys reach, 1000 down to 8, each at ten
// pairs of angles.
inline std::vector<ViewState> eightyViews() {
    std::vector<ViewState> views;
    for (int depth : {1000, 600, 296, 168, 104, 56, 24, 8}) {
        for (int turn = 0; turn < 1440; turn += 144) {
            ViewState view;
            view.depth = static_cast<std::int16_t>(depth);
            view.angles[0] = static_cast<std::int16_t>(turn);
            view.angles[1] = static_cast<std::int16_t>((turn * 7 + 40) % 1441);
            views.push_back(view);
        }
    }
    return views;
}

} // namespace tervok::testing
