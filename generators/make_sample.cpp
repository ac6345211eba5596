// Writes the bundled sample model: tervok-make-sample [OUTPUT]
// (samples/sample.mdl by default, from the project's root).

#include <cstdio>

#include "tests/model_writer/mdl_writer.h"
#include "tests/model_writer/sample_model.h"

int main(int argc, char** argv) {
    const char* output = argc > 1 ? argv[1] : "samples/sample.mdl";
    if (!tervok::writeBytes(output, tervok::buildMdl(tervok::sampleModel()))) {
        std::fprintf(stderr, "Cannot write %s\n", output);
        return 1;
    }
    std::printf("Wrote %s\n", output);
    return 0;
}
