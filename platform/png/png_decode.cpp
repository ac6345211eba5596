// PNG images read as palette indices or RGBA, with the size checked against
// what the caller needs before any pixel is decoded, and every allocation of
// the decoder counted against a budget.

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <zlib.h>

#include "platform/png/png_image.h"
#include "platform/png/png_support.h"

namespace tervok {
namespace {

using png_support::ErrorText;

// No skin or frame comes near this.
constexpr png_uint_32 LargestSide = 16384;

// ---- The decoder's memory: each block carries its size in front of it, so
// that what is freed is taken off what is held.

struct MemoryBudget {
    std::size_t limit;
    // Sum of the sizes libpng has asked for and not yet freed. It stays at or below limit, so
    // limit - held cannot wrap.
    std::size_t held = 0;
    // Stays set once raised, and failure() then reports lack of memory ahead of any other cause.
    bool exceeded = false;
};

// Moving malloc's pointer on by exactly the strictest fundamental alignment keeps it aligned for
// libpng's structures.
constexpr std::size_t BlockHeader = alignof(std::max_align_t);

void* takeBlock(MemoryBudget& budget, std::size_t size) {
    if (size > budget.limit - budget.held) {
        budget.exceeded = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + BlockHeader));
    if (block == nullptr) {
        budget.exceeded = true;
        return nullptr;
    }
    std::memcpy(block, &size, sizeof size);
    budget.held += size;
    return block + BlockHeader;
}

void giveBack(MemoryBudget& budget, void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer) - BlockHeader;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    budget.held -= size;
    std::free(block);
}

png_voidp budgetedMalloc(png_structp png, png_alloc_size_t size) {
    return takeBlock(*static_cast<MemoryBudget*>(png_get_mem_ptr(png)), size);
}

void budgetedFree(png_structp png, png_voidp pointer) {
    giveBack(*static_cast<MemoryBudget*>(png_get_mem_ptr(png)), pointer);
}

voidpf budgetedZalloc(voidpf budget, uInt items, uInt size) {
    const std::size_t bytes = std::size_t{items} * size;
    return takeBlock(*static_cast<MemoryBudget*>(budget), bytes);
}

void budgetedZfree(voidpf budget, voidpf pointer) {
    giveBack(*static_cast<MemoryBudget*>(budget), pointer);
}

// ---- The image data counted as it passes: the IDAT bytes are inflated once
// more on their way to the decoder, into nothing, so that a stream that goes
// on past the image's last row (a megabyte of compressed zeros is a gigabyte
// of them) is refused before the decoder inflates a byte of what follows.

// The bytes the image's rows take inflated, each row with its filter byte,
// every pass of an interlaced image counted.
std::size_t imageDataBytes(png_structp png, png_infop info) {
    const std::size_t width = png_get_image_width(png, info);
    const std::size_t height = png_get_image_height(png, info);
    const std::size_t pixelBits = std::size_t{png_get_bit_depth(png, info)} *
                                  png_get_channels(png, info);
    const auto rows = [&](std::size_t columns, std::size_t count) {
        return columns == 0 || count == 0 ? 0 : count * ((columns * pixelBits + 7) / 8 + 1);
    };
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE) {
        return rows(width, height);
    }
    struct Pass {
        std::size_t x, y, dx, dy;
    };
    constexpr Pass Adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::size_t total = 0;
    for (const Pass& pass : Adam7) {
        total += rows((width + pass.dx - 1 - pass.x) / pass.dx,
                      (height + pass.dy - 1 - pass.y) / pass.dy);
    }
    return total;
}

// "IDAT" as libpng names a chunk's type.
constexpr png_uint_32 ImageDataChunk = 0x49444154;

struct ImageDataCount {
    z_stream zlib{};
    bool open = false;
    bool done = true;          // the stream ended, is damaged, or is not yet to be counted
    std::size_t expected = 0;  // imageDataBytes, once the header is read
    std::size_t inflated = 0;  // never more than expected + 1
    bool pastImageEnd = false;
};

void openCount(ImageDataCount& count, MemoryBudget& budget) {
    count.zlib.zalloc = budgetedZalloc;
    count.zlib.zfree = budgetedZfree;
    count.zlib.opaque = &budget;
    count.open = inflateInit(&count.zlib) == Z_OK;
    count.done = !count.open;
}

// Inflates the bytes into a scratch row, at most one byte past the image's
// end; whether the stream is sound is left to the decoder.
void countImageData(ImageDataCount& count, const std::uint8_t* data, std::size_t length) {
    unsigned char scratch[4096];
    count.zlib.next_in = const_cast<Bytef*>(data);
    count.zlib.avail_in = static_cast<uInt>(length);
    while (!count.done && count.zlib.avail_in > 0) {
        const std::size_t room = std::min(sizeof scratch, count.expected + 1 - count.inflated);
        count.zlib.next_out = scratch;
        count.zlib.avail_out = static_cast<uInt>(room);
        const int result = inflate(&count.zlib, Z_NO_FLUSH);
        count.inflated += room - count.zlib.avail_out;
        if (count.inflated > count.expected) {
            count.pastImageEnd = true;
            count.done = true;
        } else if (result != Z_OK) {
            count.done = true;
        }
    }
}

// ---- Where the bytes come from: an open file or a block of memory.

struct ReadSource {
    std::FILE* file;
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
    bool endedEarly;
    ImageDataCount* imageData;
};

// Returns the bytes obtained, fewer than length at the end of the input; callers compare the two.
// With 10 bytes in memory, at = 8 and length 4, it copies 2 and leaves at = 10.
std::size_t takeBytes(ReadSource& source, std::uint8_t* dest, std::size_t length) {
    if (source.file != nullptr) {
        return std::fread(dest, 1, length, source.file);
    }
    const std::size_t count = std::min(length, source.size - source.at);
    std::memcpy(dest, source.data + source.at, count);
    source.at += count;
    return count;
}

void readFromSource(png_structp png, png_bytep data, std::size_t length) {
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (takeBytes(*source, data, length) != length) {
        source->endedEarly = true;
        png_error(png, "the file ends too early");
    }
    ImageDataCount& count = *source->imageData;
    if (count.done || (png_get_io_state(png) & PNG_IO_MASK_LOC) != PNG_IO_CHUNK_DATA ||
        png_get_io_chunk_type(png) != ImageDataChunk) {
        return;
    }
    countImageData(count, data, length);
    if (count.pastImageEnd) {
        png_error(png, "its image data goes on past the image's end");
    }
}

class PngReader {
  public:
    // libpng keeps the addresses of both arguments, so they must outlive the reader. A null info()
    // covers the failure of either creation.
    PngReader(ErrorText& error, MemoryBudget& budget)
        : png_(png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &error, png_support::onError,
                                        png_support::onWarning, &budget, budgetedMalloc,
                                        budgetedFree)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_;
    png_infop info_;
};

// What the header says, after the transforms that give one byte per index or
// four bytes (RGBA) per pixel.
struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    bool indexed;
    bool grey;
    int paletteSize;
    png_color palette[256];
    std::size_t rowBytes;
};

// The header and the chunks before the pixels, nothing decoded yet. An image
// asked for at one size may claim any size the format allows: its header is
// compared with that size before a row is inflated, and a far size is then
// told as the size it is rather than as damage.
bool readInfo(png_structp png, png_infop info, const PngReadLimits& limits) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    const bool sized = limits.width != 0 || limits.height != 0;
    const png_uint_32 side = sized ? PNG_UINT_31_MAX : LargestSide;
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, side, side);
    png_set_chunk_malloc_max(png, limits.decoderBytes);
    png_read_info(png, info);
    return true;
}

// The colours lie in memory owned by info, so they are copied out. The clamp keeps the loop within
// palette[256].
void keepPalette(png_structp png, png_infop info, PngHeader& header) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    header.paletteSize = count < 256 ? count : 256;
    for (int i = 0; i < header.paletteSize; ++i) {
        header.palette[i] = colours[i];
    }
}

// Queues transforms that end in 8-bit R, G, B, A. A 4-bit grey row of 10 pixels without tRNS takes
// 5 bytes in the file; it becomes 10 grey bytes, then 30 of RGB, then 40 with the filler.
void askForRgba(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) {
        png_set_strip_16(png);
    }
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    png_set_expand(png); // low-bit grey to 8 bits, tRNS to alpha
    // Opaque alpha is added only where neither an alpha channel nor a tRNS chunk supplies one.
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
}

bool prepareRows(png_structp png, png_infop info, PngHeader& header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    header.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    header.grey = (png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR) == 0;
    header.paletteSize = 0;
    if (header.indexed) {
        png_set_packing(png); // 1, 2 and 4-bit indices one to a byte
        keepPalette(png, info, header);
    } else {
        askForRgba(png, info);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.rowBytes = png_get_rowbytes(png, info);
    return true;
}

// Needs one pointer per image row, each to rowBytes writable bytes. The caller owns them, so a
// jump out of here skips no destructor.
bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    // The chunks after the pixels too: paint programs put their texts there.
    png_read_end(png, info);
    return true;
}

// Must run after readRows, which adds the texts behind the pixels, and while the reader lives, as
// the strings belong to its info.
void keepTexts(png_structp png, png_infop info, PngImage& image) {
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        image.texts.push_back({texts[i].key, std::string(texts[i].text, texts[i].text_length)});
    }
}

struct DecodeContext {
    const char* name;
    ReadSource source;
    ErrorText errorText;
    MemoryBudget budget;
    ImageDataCount imageData;

    DecodeContext(const char* shownName, std::FILE* file, const std::uint8_t* data,
                  std::size_t size, std::size_t decoderBytes)
        : name(shownName), source{file, data, size, 0, false, &imageData}, budget{decoderBytes} {}
    ~DecodeContext() {
        if (imageData.open) {
            inflateEnd(&imageData.zlib);
        }
    }
    DecodeContext(const DecodeContext&) = delete;
    DecodeContext& operator=(const DecodeContext&) = delete;
};

std::string failure(const DecodeContext& context) {
    const std::string name = context.name;
    // Checked first: a refused allocation also ends as an ordinary libpng error and would
    // otherwise read as damage.
    if (context.budget.exceeded) {
        return name + " needs more memory to decode than an image of its size may";
    }
    if (context.source.endedEarly) {
        return name + " is truncated: the file ends too early";
    }
    return name + " is damaged: " + context.errorText.text;
}

// Moves the source on by 8 bytes, which readInfo relies on. Input shorter than that counts as not
// a PNG, not as truncated.
bool signatureMatches(ReadSource& source) {
    png_byte signature[8] = {};
    return takeBytes(source, signature, sizeof signature) == sizeof signature &&
           png_sig_cmp(signature, 0, sizeof signature) == 0;
}

void takePixels(const PngHeader& header, std::vector<std::uint8_t>&& pixels, PngImage& image) {
    image.indexed = header.indexed;
    image.grey = header.grey;
    for (int i = 0; i < header.paletteSize; ++i) {
        const png_color& colour = header.palette[i];
        image.palette.push_back({colour.red, colour.green, colour.blue});
    }
    image.pixels = std::move(pixels);
}

// Only two zeros lift the check. With 64 and 0 nothing matches, as libpng rejects a header with a
// zero side.
bool sizeAllowed(const PngReadLimits& limits, png_uint_32 width, png_uint_32 height) {
    return (limits.width == 0 && limits.height == 0) ||
           (width == limits.width && height == limits.height);
}

PngRead decodeRows(PngReader& reader, DecodeContext& context, PngImage& image, std::string& error) {
    PngHeader header{};
    if (!prepareRows(reader.png(), reader.info(), header)) {
        error = failure(context);
        return PngRead::Failed;
    }
    const std::size_t pixelBytes = header.indexed ? 1 : 4;
    // An image 10 wide must give 10 bytes a row as indices or 40 as RGBA, the two layouts PngImage
    // can describe.
    if (header.rowBytes != std::size_t{header.width} * pixelBytes) {
        error = std::string(context.name) + " has a pixel format that cannot be read";
        return PngRead::Failed;
    }
    // At most 16384 × 16384 × 4 bytes, or 1 GiB. These vectors are not counted in MemoryBudget;
    // they live here, not in readRows, so that its jump cannot skip their destructors.
    std::vector<std::uint8_t> pixels(header.rowBytes * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y) {
        rows[y] = pixels.data() + y * header.rowBytes;
    }
    if (!readRows(reader.png(), reader.info(), rows.data())) {
        error = failure(context);
        return PngRead::Failed;
    }
    takePixels(header, std::move(pixels), image);
    return PngRead::Ok;
}

PngRead decode(DecodeContext& context, PngImage& image, std::string& error,
               const PngReadLimits& limits) {
    image = PngImage{};
    if (!signatureMatches(context.source)) {
        error = std::string(context.name) + " is not a PNG file";
        return PngRead::Failed;
    }
    PngReader reader(context.errorText, context.budget);
    if (reader.info() == nullptr) {
        error = std::string(context.name) + ": out of memory";
        return PngRead::Failed;
    }
    png_set_read_fn(reader.png(), &context.source, readFromSource);
    if (!readInfo(reader.png(), reader.info(), limits)) {
        error = failure(context);
        return PngRead::Failed;
    }
    const png_uint_32 width = png_get_image_width(reader.png(), reader.info());
    const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    if (!sizeAllowed(limits, width, height)) {
        return PngRead::OtherSize;
    }
    context.imageData.expected = imageDataBytes(reader.png(), reader.info());
    openCount(context.imageData, context.budget);
    const PngRead outcome = decodeRows(reader, context, image, error);
    if (outcome != PngRead::Ok) {
        image = PngImage{};
        return outcome;
    }
    keepTexts(reader.png(), reader.info(), image);
    return outcome;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A FIFO or a device would make the read wait or never end: only a regular
// file is read.
std::FILE* openRegularFile(const char* path, const char* name, std::string& error) {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that the type can be
    // checked on the descriptor; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::string("Cannot open ") + name + ": " + std::strerror(errno);
        return nullptr;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = std::string("Cannot open ") + name +
                (S_ISDIR(info.st_mode) ? ": it is a folder" : ": it is not a regular file");
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns fd, and fclose closes both. On failure fd must still be closed
    // here, after errno is read, as close may change it.
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        error = std::string("Cannot open ") + name + ": " + std::strerror(errno);
        ::close(fd);
    }
    return file;
}

} // namespace

PngRead readPngImage(const char* path, PngImage& image, std::string& error,
                     const PngReadLimits& limits, const char* shownName, PngReadCost* cost) {
    image = PngImage{};
    const char* name = shownName != nullptr ? shownName : path;
    std::unique_ptr<std::FILE, FileCloser> file(openRegularFile(path, name, error));
    if (!file) {
        return PngRead::Failed;
    }
    DecodeContext context(name, file.get(), nullptr, 0, limits.decoderBytes);
    const PngRead outcome = decode(context, image, error, limits);
    if (cost != nullptr) {
        cost->imageDataInflated = context.imageData.inflated;
    }
    return outcome;
}

PngRead decodePngImage(const std::uint8_t* data, std::size_t size, const char* name,
                       PngImage& image, std::string& error, const PngReadLimits& limits,
                       PngReadCost* cost) {
    DecodeContext context(name, nullptr, data, size, limits.decoderBytes);
    const PngRead outcome = decode(context, image, error, limits);
    if (cost != nullptr) {
        cost->imageDataInflated = context.imageData.inflated;
    }
    return outcome;
}

// With both sides zero in the limits OtherSize cannot arise, so false means Failed and error holds
// the reason.
bool readPngImage(const char* path, PngImage& image, std::string& error) {
    return readPngImage(path, image, error, PngReadLimits{}) == PngRead::Ok;
}

} // namespace tervok
