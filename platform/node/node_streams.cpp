// Programs built for node on the machine's own files (NODERAWFS): every file
// opened there is taken for a seekable one, and each read asks node for the
// bytes at the stream's position, which a pipe refuses ("Invalid seek"). Before
// main, the open is made to mark what is not a regular file (a pipe, a
// terminal) unseekable, so that its reads take the bytes as they come, as a
// native read does.

#include <emscripten.h>

namespace {

__attribute__((constructor)) void readPipesAsStreams() {
    EM_ASM({
        var openFile = FS.open;
        FS.open = function() {
            var stream = openFile.apply(FS, arguments);
            if (stream.nfd !== undefined && !require('fs').fstatSync(stream.nfd).isFile()) {
                stream.seekable = false;
            }
            return stream;
        };
    });
}

} // namespace
