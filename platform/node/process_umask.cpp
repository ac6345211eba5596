// Programs built for node on the machine's own files (NODERAWFS): the C
// library's umask there is a stub that starts at 0777, so every file the
// program creates would get no permission bits at all. Before main, it takes
// the mask of the node process it runs in, as a native program inherits
// its parent's.

#include <emscripten.h>
#include <sys/stat.h>

namespace {

__attribute__((constructor)) void takeProcessUmask() {
    const int mask = EM_ASM_INT({ return process.umask(); });
    ::umask(static_cast<mode_t>(mask));
}

} // namespace
