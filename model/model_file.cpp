#include "model/model_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tervok {
namespace {

// Room for the longest name the field holds and the longest message text.
// The messages are formatted on the stack: a save runs inside the loop, where
// nothing is allocated.
constexpr std::size_t MessageBytes = ModelFileNameBytes + 128;

__attribute__((format(printf, 2, 3))) void printMessage(Platform& platform, const char* format,
                                                        ...) {
    char message[MessageBytes];
    std::va_list values;
    va_start(values, format);
    std::vsnprintf(message, sizeof message, format, values);
    va_end(values);
    platform.print(message);
}

void refuseTooLarge(const ModelImage& image, std::size_t fileSize, Platform& platform) {
    if (fileSize > ModelStoreBytes) {
        printMessage(platform, "Cannot open %s: %zu bytes, more than the %zu it can hold\n",
                     image.modelFileName, fileSize, ModelStoreBytes);
    } else {
        printMessage(platform, "Cannot open %s: longer than the %zu bytes it can hold\n",
                     image.modelFileName, ModelStoreBytes);
    }
}

} // namespace

LoadOutcome loadModelFile(ModelImage& image, Platform& platform) {
    std::size_t bytesRead = 0;
    switch (platform.readFile(image.modelFileName, image.bytes, ModelStoreBytes, bytesRead)) {
    case ReadResult::CannotOpen:
        printMessage(platform, "Cannot find %s\n", image.modelFileName);
        return LoadOutcome::NotFound;
    case ReadResult::TooLarge:
        refuseTooLarge(image, bytesRead, platform);
        return LoadOutcome::TooLarge;
    case ReadResult::Ok:
        break;
    }
    // Texel reads past the end of the file must see zero bytes, whatever the
    // store held before.
    std::memset(image.bytes + bytesRead, 0, ModelStoreBytes - bytesRead);
    image.modelFileSize = static_cast<std::int32_t>(bytesRead);
    printMessage(platform, "Loaded %s\n", image.modelFileName);
    return LoadOutcome::Loaded;
}

bool saveModelFile(const ModelImage& image, Platform& platform) {
    const bool saved = platform.replaceFile(image.modelFileName, image.bytes,
                                            static_cast<std::size_t>(image.modelFileSize));
    if (saved) {
        printMessage(platform, "Saved %s\n", image.modelFileName);
    } else {
        printMessage(platform, "Error saving file. %s\n", image.modelFileName);
    }
    return saved;
}

} // namespace tervok
