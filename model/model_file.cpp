#include "model/model_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "model/printable_text.h"

namespace tervok {
namespace {

// Room for the longest name and the longest reason a platform gives, each
// with every byte escaped, and the words around them. The messages are
// formatted on the stack: a save runs inside the loop, where nothing is
// allocated.
constexpr std::size_t ReasonBytes = 4 * 2 * ModelFileNameBytes + 256;
constexpr std::size_t MessageBytes = PrintableNameBytes + ReasonBytes + 128;

__attribute__((format(printf, 2, 3))) void printMessage(Platform& platform, const char* format,
                                                        ...) {
    char message[MessageBytes];
    std::va_list values;
    va_start(values, format);
    std::vsnprintf(message, sizeof message, format, values);
    va_end(values);
    platform.print(message);
}

// The line after the program's own message: why, in the platform's words,
// where the platform can tell.
void printReason(Platform& platform, const char* reason) {
    if (reason[0] != '\0') {
        char shown[ReasonBytes];
        printMessage(platform, "  %s\n", printable(reason, shown, sizeof shown));
    }
}

void refuseTooLarge(const char* name, std::size_t fileSize, Platform& platform) {
    if (fileSize > ModelStoreBytes) {
        printMessage(platform, "Cannot open %s: %zu bytes, more than the %zu it can hold%s\n", name,
                     fileSize, ModelStoreBytes, SkinToolHint);
    } else {
        // It grew while it was read.
        printMessage(platform, "Cannot open %s: longer than the %zu bytes it can hold%s\n", name,
                     ModelStoreBytes, SkinToolHint);
    }
}

} // namespace

LoadOutcome loadModelFile(ModelImage& image, Platform& platform) {
    std::size_t bytesRead = 0;
    char name[PrintableNameBytes];
    printable(image.modelFileName, name, sizeof name);
    switch (platform.readModel(image.modelFileName, image.bytes, ModelStoreBytes, bytesRead)) {
    case ReadResult::CannotOpen:
        printMessage(platform, "Cannot find %s\n", name);
        printReason(platform, platform.fileProblem());
        return LoadOutcome::NotFound;
    case ReadResult::TooLarge:
        refuseTooLarge(name, bytesRead, platform);
        return LoadOutcome::TooLarge;
    case ReadResult::Ok:
        break;
    }
    // Texel reads past the end of the file must see zero bytes, whatever the
    // store held before.
    std::memset(image.bytes + bytesRead, 0, ModelStoreBytes - bytesRead);
    image.modelFileSize = static_cast<std::int32_t>(bytesRead);
    return LoadOutcome::Loaded;
}

void reportLoaded(const ModelImage& image, Platform& platform) {
    char name[PrintableNameBytes];
    printMessage(platform, "Loaded %s\n", printable(image.modelFileName, name, sizeof name));
}

bool saveModelFile(const ModelImage& image, Platform& platform) {
    const bool saved = platform.writeModel(image.modelFileName, image.bytes,
                                           static_cast<std::size_t>(image.modelFileSize));
    char name[PrintableNameBytes];
    printable(image.modelFileName, name, sizeof name);
    if (saved) {
        printMessage(platform, "Saved %s\n", name);
        platform.showSaveOutcome(true, "");
    } else {
        printMessage(platform, "Error saving file. %s\n", name);
        const char* reason = platform.fileProblem();
        printReason(platform, reason);
        platform.showSaveOutcome(false, reason);
    }
    return saved;
}

} // namespace tervok
