#pragma once
// The bundled sample model: a fish whose skin shows what the program does.

#include "tests/model_writer/mdl_writer.h"

namespace tervok {

// The skin is split in two halves: the left one is the fish seen from its
// front side (the side facing the viewer at the start), the right one its
// back side, with a different pattern, so that the seam offset shows. The
// same every time: the bundled file is this model's bytes.
MdlDescription sampleModel();

} // namespace tervok
