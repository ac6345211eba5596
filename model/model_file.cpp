/*
 * Reads a model file into the image's store and saves the painted bytes back, putting each outcome
 * into a ModelMessage for the caller to print. A load may enlarge the store once and read again,
 * then zeroes the store past the file's end; it does not touch ModelOnDisk, which must hold the
 * loaded bytes before a save. A save reads the file now on disk into disk.found, lets prepareSave
 * turn that into the bytes to write, and has disk take them as known only after the write
 * succeeds.
 */
#include "model/model_file.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tervok {
namespace {

__attribute__((format(printf, 3, 4))) void formatInto(char* out, std::size_t size,
                                                      const char* format, ...) {
    std::va_list values;
    va_start(values, format);
    std::vsnprintf(out, size, format, values);
    va_end(values);
}

// The program's own line naming the file, then why, in the platform's
// words, where the platform can tell.
void formatWithReason(ModelMessage& message, const char* words, const char* name,
                      const char* reason) {
    formatInto(message.line, sizeof message.line, "%s%s\n", words, name);
    // Cleared first, so that an empty reason leaves no second line from an earlier message.
    message.reason[0] = '\0';
    if (reason[0] != '\0') {
        // Eight bytes short of the whole, which leaves room for the two spaces, the line break and
        // the ending zero around the escaped text.
        char shown[MessageReasonBytes - 8];
        formatInto(message.reason, sizeof message.reason, "  %s\n",
                   printable(reason, shown, sizeof shown));
    }
}

void refuseTooLarge(const ModelImage& image, const char* name, std::size_t fileSize,
                    ModelMessage& message) {
    const std::size_t most = image.limits.storeBytes;
    const char* skinsElsewhere = skinsElsewhereHint(image);
    if (fileSize > most) {
        formatInto(message.line, sizeof message.line,
                   "Cannot open %s: %zu bytes, more than the %zu it can hold%s\n", name, fileSize,
                   most, skinsElsewhere);
        // The hint is given only where the present limit is the smaller one and the file would fit
        // the larger.
        if (most < LargeLimits.storeBytes && fileSize <= LargeLimits.storeBytes) {
            sayLargeOpensIt(message);
        }
    } else {
        // It grew while it was read.
        formatInto(message.line, sizeof message.line,
                   "Cannot open %s: longer than the %zu bytes it can hold%s\n", name, most,
                   skinsElsewhere);
    }
}

// Under --large a file larger than the store it has gets a store of its own
// size, once, at start-up, and is read again into that.
// Where that store cannot be had, bytesRead stays the file's size and
// `noMemory` is set.
ReadResult readIntoStore(ModelImage& image, Files& files, std::size_t& bytesRead,
                         bool& noMemory) {
    const ReadResult result =
        files.readModel(image.modelFileName, image.bytes, image.capacity, bytesRead);
    // Reading again helps only where the file is within the limit but over the present capacity:
    // for 500,000 bytes, a 409,600-byte store and a larger limit, the store grows to 500,000.
    if (result != ReadResult::TooLarge || bytesRead > image.limits.storeBytes ||
        bytesRead <= image.capacity) {
        return result;
    }
    if (!growModelStore(image, bytesRead)) {
        noMemory = true;
        return result;
    }
    // This result stands, even if the file has grown meanwhile: there is no third read.
    return files.readModel(image.modelFileName, image.bytes, image.capacity, bytesRead);
}

} // namespace

void sayLargeOpensIt(ModelMessage& message) {
    formatInto(message.reason, sizeof message.reason, "%s", LargeOpensIt);
    message.largeOpensIt = true;
}

LoadOutcome loadModelFile(ModelImage& image, Files& files, ModelMessage& message) {
    message.line[0] = message.reason[0] = '\0';
    message.largeOpensIt = false;
    std::size_t bytesRead = 0;
    char name[PrintableNameBytes];
    printable(nameToShow(image), name, sizeof name);
    bool noMemory = false;
    switch (readIntoStore(image, files, bytesRead, noMemory)) {
    case ReadResult::CannotOpen:
        formatWithReason(message, "Cannot find ", name, files.fileProblem());
        return LoadOutcome::NotFound;
    case ReadResult::TooLarge:
        if (noMemory) {
            formatInto(message.line, sizeof message.line,
                       "Cannot open %s: %zu bytes, and the memory for them cannot be had\n", name,
                       bytesRead);
        } else {
            refuseTooLarge(image, name, bytesRead, message);
        }
        return LoadOutcome::TooLarge;
    case ReadResult::Ok:
        break;
    }
    // Texel reads past the end of the file must see zero bytes, whatever the
    // store held before.
    std::memset(image.bytes + bytesRead, 0, image.capacity - bytesRead);
    // Reached only after a full read: a refused load leaves the former size.
    image.modelFileSize = static_cast<std::int32_t>(bytesRead);
    return LoadOutcome::Loaded;
}

SaveResult saveModelFile(const ModelImage& image, ModelOnDisk& disk, PaintedSpan painted,
                         Files& files, ModelMessage& message) {
    char name[PrintableNameBytes];
    printable(nameToShow(image), name, sizeof name);
    std::size_t foundSize = 0;
    // The file goes into disk.found, not disk.known, which prepareSave needs intact to compare
    // against.
    const ModelNow found = files.readModelNow(disk.found, disk.capacity, foundSize);
    std::size_t writeSize = 0;
    const SaveBasis basis = prepareSave(disk, image.bytes, painted, found, foundSize, writeSize);
    if (basis == SaveBasis::ChangedOnDisk) {
        formatInto(message.line, sizeof message.line, "Error saving file. %s\n", name);
        formatInto(message.reason, sizeof message.reason,
                   "  %s; S then Y again replaces it\n", ChangedOnDiskReason);
        return SaveResult::ChangedOnDisk;
    }
    // A failed write returns before knowOnDisk, so the known copy and a remembered refusal stay,
    // and the next save is judged against the same bytes.
    if (!files.writeModel(image.modelFileName, disk.found, writeSize)) {
        formatWithReason(message, "Error saving file. ", name, files.fileProblem());
        return SaveResult::Failed;
    }
    knowOnDisk(disk, disk.found, writeSize);
    // Comes before the cases below, since it empties message.reason, which they then fill.
    formatWithReason(message, "Saved ", name, "");
    if (basis == SaveBasis::WithOthers) {
        formatInto(message.reason, sizeof message.reason,
                   "  with what was written to it since it was loaded\n");
        return SaveResult::SavedWithOthers;
    }
    if (basis == SaveBasis::OverOthers) {
        formatInto(message.reason, sizeof message.reason,
                   "  over what was written to it since it was loaded\n");
        return SaveResult::SavedOverOthers;
    }
    return SaveResult::Saved;
}

} // namespace tervok
