#pragma once
// Models built in memory for the model tests.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/model_header.h"

namespace tervok::testing {

inline void setFileName(ModelImage& image, const std::string& name) {
    std::memset(image.modelFileName, 0, sizeof image.modelFileName);
    std::memcpy(image.modelFileName, name.c_str(),
                std::min(name.size(), sizeof image.modelFileName - 1));
}

// The model as start-up has it after the load and the header parse. The store
// beyond the file holds `beyond`, so that a test sees any read past the end.
inline std::unique_ptr<Model> modelFromBytes(const std::vector<std::uint8_t>& bytes,
                                             const std::string& name = "fixture.mdl",
                                             std::uint8_t beyond = 0) {
    auto model = std::make_unique<Model>();
    std::memset(model->image.bytes, beyond, model->image.capacity);
    std::copy(bytes.begin(), bytes.end(), model->image.bytes);
    model->image.modelFileSize = static_cast<std::int32_t>(bytes.size());
    setFileName(model->image, name);
    parseModelHeader(model->image, model->header);
    return model;
}

} // namespace tervok::testing
