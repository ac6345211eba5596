/*
 * Writes palette indices as 8-bit indexed PNG files and reads PNG files back as indices or RGBA,
 * with libpng working on an open stdio file. Reading goes from the signature to readHeader, which
 * picks the transforms and gives the final row size, then to buffers of that size and readRows.
 * Writing runs writeRows, closes the file and removes it if any step failed. A libpng error leaves
 * its message in PngErrorText and makes the running routine return false; on reading, failure()
 * turns that into the caller's text. The error text must outlive the reader or writer that points
 * to it.
 */
#include "platform/png/png_image.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include <png.h>

namespace tervok {
namespace {

// libpng reports errors by a long jump back to the setjmp of the routine that
// called it. Each routine below that sets one holds only plain values, so the
// jump skips no destructor; the objects that own memory or the file live in
// the callers, which libpng never jumps into.

struct PngErrorText {
    // Longer messages are cut to 159 characters and a closing zero; it is empty until an error
    // occurs.
    char text[160] = {};
};

// Must not return, as libpng counts on the error ending its work. The message is copied before the
// jump, since it may lie in a buffer of a frame the jump abandons.
void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    if (error != nullptr) {
        std::snprintf(error->text, sizeof error->text, "%s", message);
    }
    png_longjmp(png, 1);
}

// Warnings (an unknown chunk, a doubtful gamma) do not stop the program.
void onPngWarning(png_structp, png_const_charp) {}

struct FileCloser {
    // Drops the result of fclose, which is enough for reading; writeIndexedPng closes its file
    // itself in order to check it.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// ---- Writing

class PngWriter {
  public:
    explicit PngWriter(PngErrorText& error)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    // libpng accepts null pointers here, so this also serves when creation failed.
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_;
    png_infop info_;
};

// True means only that the bytes were handed to stdio; the caller's fclose shows whether the last
// of them were written.
bool writeRows(png_structp png, png_infop info, std::FILE* file, const std::uint8_t* pixels,
               int width, int height, const PaletteTable& palette) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = palette.entries[i];
        colours[i] = {widenColour(entry.red), widenColour(entry.green), widenColour(entry.blue)};
    }
    png_set_PLTE(png, info, colours, 256);
    // Sends the signature, header and palette, so both must be set before it, and the rows can
    // only follow.
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows are packed, one byte per index: with width 320, row 2 starts at byte 640. The
        // product is made in size_t, as 50000 × 50000 would overflow an int.
        png_write_row(png, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    }
    png_write_end(png, nullptr);
    return true;
}

// ---- Reading

struct ReadSource {
    std::FILE* file;
    // Tells a file cut short from other damage when failure() words the message.
    bool endedEarly;
};

void readFromFile(png_structp png, png_bytep data, std::size_t length) {
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, source->file) != length) {
        source->endedEarly = true;
        png_error(png, "the file ends too early");
    }
}

class PngReader {
  public:
    explicit PngReader(PngErrorText& error)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    // Must stay declared before info_: members are initialised in this order, and info_ is created
    // from png_.
    png_structp png_;
    png_infop info_;
};

// What the header says, after the transforms that give one byte per index or
// four bytes (RGBA) per pixel.
struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    bool indexed;
    int paletteSize;
    png_color palette[256];
    std::size_t rowBytes;
};

// No skin or frame comes near this; it keeps a damaged header from asking for
// gigabytes.
constexpr png_uint_32 LargestSide = 16384;

// Reads up to the pixel data and stores the layout the rows will have; no pixel is decoded yet. On
// false the header may be partly filled.
bool readHeader(png_structp png, png_infop info, PngHeader& header) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // The caller has read the 8 signature bytes already, so libpng starts at the first chunk.
    png_set_sig_bytes(png, 8);
    // Must come before png_read_info, which checks the sides while it reads the header.
    png_set_user_limits(png, LargestSide, LargestSide);
    png_read_info(png, info);

    // Both values describe the file as stored; png_read_update_info below changes what these calls
    // return.
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    header.indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (header.indexed) {
        png_set_packing(png); // 1, 2 and 4-bit indices one to a byte
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        // Keeps the copy within palette[256]; with no palette found, count stays 0 and nothing is
        // copied.
        header.paletteSize = count < 256 ? count : 256;
        for (int i = 0; i < header.paletteSize; ++i) {
            header.palette[i] = colours[i];
        }
    } else {
        header.paletteSize = 0;
        // A 16-bit RGB row of 100 pixels takes 600 bytes as stored, 300 after this step and 400
        // once the filler adds alpha.
        if (bitDepth == 16) {
            png_set_strip_16(png);
        }
        if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
            png_set_gray_to_rgb(png);
        }
        png_set_expand(png); // low-bit grey to 8 bits, tRNS to alpha
        if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
    }
    // Lets libpng combine the seven passes of an interlaced file, so readRows gets complete rows
    // either way.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    // Counts the transformed bytes, as it follows the update: nine 1-bit indices take 2 bytes in
    // the file and 9 here.
    header.rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    // Reads on to the closing chunk, so a file cut off after its pixels still fails.
    png_read_end(png, info);
    return true;
}

std::string failure(const char* path, const ReadSource& source, const PngErrorText& error) {
    if (source.endedEarly) {
        return std::string(path) + " is truncated: the file ends too early";
    }
    return std::string(path) + " is damaged: " + error.text;
}

} // namespace

bool writeIndexedPng(const char* path, const std::uint8_t* pixels, int width, int height,
                     const PaletteTable& palette) {
    // Refused before fopen, so bad arguments leave whatever is at path alone.
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    bool written = false;
    {
        FileHandle file(std::fopen(path, "wb"));
        if (!file) {
            return false;
        }
        PngErrorText error;
        PngWriter writer(error);
        // A null info() means libpng could not be set up; written is then false, but the file is
        // still closed below.
        written = writer.info() != nullptr && writeRows(writer.png(), writer.info(), file.get(),
                                                        pixels, width, height, palette);
        // A full disk may show only when the last bytes are flushed.
        written = std::fclose(file.release()) == 0 && written;
    }
    // The file is closed by now, whether or not the rows succeeded, so nothing half-written is
    // left at path.
    if (!written) {
        std::remove(path);
    }
    return written;
}

bool readPngImage(const char* path, PngImage& image, std::string& error) {
    image = PngImage{};
    FileHandle file(std::fopen(path, "rb"));
    if (!file) {
        error = std::string("Cannot open ") + path + ": " + std::strerror(errno);
        return false;
    }
    png_byte signature[8] = {};
    // Fewer than 8 bytes counts as not a PNG file, not as a truncated one.
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        error = std::string(path) + " is not a PNG file";
        return false;
    }

    PngErrorText errorText;
    // Declared after errorText, whose address it keeps, so that it is destroyed first.
    PngReader reader(errorText);
    if (reader.info() == nullptr) {
        error = std::string(path) + ": out of memory";
        return false;
    }
    ReadSource source{file.get(), false};
    // Takes the place of libpng's own stdio reading, so that a short read is recorded in source.
    png_set_read_fn(reader.png(), &source, readFromFile);

    PngHeader header{};
    if (!readHeader(reader.png(), reader.info(), header)) {
        error = failure(path, source, errorText);
        return false;
    }
    const std::size_t pixelBytes = header.indexed ? 1 : 4;
    // Anything but one byte per index or four per pixel would not fit the layout PngImage
    // describes.
    if (header.rowBytes != header.width * pixelBytes) {
        error = std::string(path) + " has a pixel format that cannot be read";
        return false;
    }

    // With sides limited to 16384 this is at most 1 GiB. It is allocated here, outside readRows,
    // so that a libpng error there still lets the vectors be freed.
    std::vector<std::uint8_t> pixels(header.rowBytes * header.height);
    std::vector<png_bytep> rows(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y) {
        // For 5 RGBA pixels a row has 20 bytes, so row 2 starts at byte 40.
        rows[y] = pixels.data() + y * header.rowBytes;
    }
    if (!readRows(reader.png(), reader.info(), rows.data())) {
        error = failure(path, source, errorText);
        return false;
    }

    // The image is filled only from here on, so each failure above leaves it as the reset made it.
    // The sides are at most 16384 and fit an int.
    image.width = static_cast<int>(header.width);
    image.height = static_cast<int>(header.height);
    image.indexed = header.indexed;
    for (int i = 0; i < header.paletteSize; ++i) {
        const png_color& colour = header.palette[i];
        image.palette.push_back({colour.red, colour.green, colour.blue});
    }
    image.pixels = std::move(pixels);
    return true;
}

} // namespace tervok
