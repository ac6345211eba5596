#pragma once
// Opening a model as tervok opens it: the name as typed, the read, the
// start-up checks and the decode. What each step has to say comes back for
// the caller to print, so that a tool can have tervok's verdict on a file
// without running tervok.

#include "model/base_vertices.h"
#include "model/model.h"
#include "model/model_file.h"

namespace tervok {

// The argument exactly as typed, with its zero, in the image's name field;
// or, where it does not fit, false and "File name too long: ..." in message:
// a cut-off name would open some other file.
bool takeModelFileName(const char* argument, ModelImage& image, ModelMessage& message);

// Reads the file named in the image, parses its header and runs every
// start-up check; once all have passed, decodes the first frame into the
// store (room for image.limits.maxVertices) and gives true with "Loaded NAME\n" in
// message. Else gives false with the refusal in message.
bool openModel(Model& model, Files& files, BaseVertex* baseVertexStore,
               ModelMessage& message);

} // namespace tervok
