/*
 * Takes a model from a typed name to decoded vertices, stopping at the first step that fails.
 * takeModelFileName fills the name field in the image, so it has to succeed before openModel runs.
 * openModel then reads, parses, checks and decodes in that order, and the vertex store is filled
 * only after the checks pass.
 */
#include "model/open_model.h"

#include <cstdio>
#include <cstring>

#include "model/model_checks.h"

namespace tervok {

bool takeModelFileName(const char* argument, ModelImage& image, ModelMessage& message) {
    message = ModelMessage{};
    const std::size_t length = std::strlen(argument);
    // A length equal to the field size is refused too, since the terminating zero needs the last
    // byte.
    if (length >= ModelFileNameBytes) {
        std::snprintf(message.line, sizeof message.line,
                      "File name too long: %zu characters, at most %zu\n", length,
                      ModelFileNameBytes - 1);
        return false;
    }
    std::memcpy(image.modelFileName, argument, length + 1);
    return true;
}

bool openModel(Model& model, Files& files, BaseVertex* baseVertexStore,
               ModelMessage& message) {
    if (loadModelFile(model.image, files, message) != LoadOutcome::Loaded) {
        return false;
    }
    parseModelHeader(model.image, model.header);
    if (checkModel(model, message.line, sizeof message.line) != nullptr) {
        if (largeOpens(model)) {
            sayLargeOpensIt(message);
        }
        return false;
    }
    // Only a file that every check passed is said to be loaded.
    char name[PrintableNameBytes];
    std::snprintf(message.line, sizeof message.line, "Loaded %s\n",
                  printable(nameToShow(model.image), name, sizeof name));
    decodeBaseVertices(model.image, model.header, model.layout, baseVertexStore);
    return true;
}

} // namespace tervok
