// Indexed PNG images made in memory, then written as a model is saved.

#include <csetjmp>

#include "platform/png/png_image.h"
#include "platform/png/png_support.h"
#include "platform/system/output_file.h"

namespace tervok {
namespace {

using png_support::ErrorText;

// Owns libpng's write struct and its info struct, so both are released on each way out of the
// encoder. A failed creation shows as a null info(), whichever of the two failed. The ErrorText is
// kept by address for onError, so it must outlive the writer.
class PngWriter {
  public:
    explicit PngWriter(ErrorText& error)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, png_support::onError,
                                       png_support::onWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {}
    // libpng accepts null structs here, so a half-made writer can be destroyed as well.
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    // Declared before info_ because members are initialised in this order and info_ is made from
    // png_.
    png_structp png_;
    png_infop info_;
};

// The room is reserved before libpng runs: nothing may throw through it.
void appendBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    // Compared by subtraction, which cannot wrap since size never exceeds capacity. Within the
    // capacity the insert below does not reallocate; beyond it png_error jumps back to writeRows
    // and does not return.
    if (length > out->capacity() - out->size()) {
        png_error(png, "the image is larger than its room");
    }
    out->insert(out->end(), data, data + length);
}

// Stored rows may come out a little larger than the pixels; the palette,
// the texts and the chunks' own bytes come on top.
std::size_t roomFor(int width, int height, const std::vector<PngText>& texts) {
    std::size_t room = std::size_t{64} << 10;
    const auto rows = static_cast<std::size_t>(height);
    // The + 1 is the filter byte that starts each stored row. For 320 × 200 this adds 321 * 200 *
    // 2 = 128400 bytes to the 65536 above.
    room += (static_cast<std::size_t>(width) + 1) * rows * 2;
    for (const PngText& text : texts) {
        room += text.keyword.size() + text.text.size() + 16;
    }
    return room;
}

// Given a null flush function, libpng would use its own, which takes the io pointer for a FILE;
// here it is a vector.
void flushNothing(png_structp) {}

void setPalette(png_structp png, png_infop info, const PaletteTable& palette) {
    png_color colours[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& entry = palette.entries[i];
        colours[i] = {widenColour(entry.red), widenColour(entry.green), widenColour(entry.blue)};
    }
    // libpng copies the colours, so the local array may go when this returns.
    png_set_PLTE(png, info, colours, 256);
}

void setTexts(png_structp png, png_infop info, const std::vector<PngText>& texts) {
    for (const PngText& text : texts) {
        png_text chunk{};
        chunk.compression = PNG_TEXT_COMPRESSION_NONE;
        // The casts only satisfy png_text's non-const fields: png_set_text copies both strings.
        chunk.key = const_cast<char*>(text.keyword.c_str());
        chunk.text = const_cast<char*>(text.text.c_str());
        chunk.text_length = text.text.size();
        png_set_text(png, info, &chunk, 1);
    }
}

// Every index opaque but the transparent one: the alphas go up to it.
void setTransparency(png_structp png, png_infop info, int transparentIndex) {
    // NoTransparentIndex (-1) ends here, and the file then has no tRNS chunk.
    if (transparentIndex < 0 || transparentIndex > 255) {
        return;
    }
    png_byte alphas[256];
    for (png_byte& alpha : alphas) {
        alpha = 255;
    }
    alphas[transparentIndex] = 0;
    // Index 3 sends four alphas, 255 255 255 0; PNG takes the palette entries past the last alpha
    // as opaque.
    png_set_tRNS(png, info, alphas, transparentIndex + 1, nullptr);
}

// The rows of an image held whole.
class HeldRows final : public PngRows {
  public:
    HeldRows(const std::uint8_t* pixels, int width) : pixels_(pixels), width_(width) {}
    const std::uint8_t* row(int y) override {
        // Multiplied as size_t, since 50000 * 50000 would overflow an int.
        return pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }

  private:
    const std::uint8_t* pixels_;
    int width_;
};

// Borrowed pointers and plain values, valid for one encode call. With no destructor to run, it
// suits a routine that libpng may jump out of.
struct EncodeRequest {
    PngRows* rows;
    int width;
    int height;
    const PaletteTable* palette;
    const std::vector<PngText>* texts;
    int transparentIndex;
    PngPacking packing;
};

bool writeRows(png_structp png, png_infop info, const EncodeRequest& request,
               std::vector<std::uint8_t>* out) {
    // setjmp gives 0 at first; an error in a libpng call below comes back here with 1. Keep
    // objects with destructors out of this function, as the jump would skip them.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(request.width),
                 static_cast<png_uint_32>(request.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, request.packing.zlibLevel);
    // Without a choice here libpng leaves palette rows unfiltered. The first row has none above it
    // and is differenced against zeros.
    if (request.packing.againstRowAbove) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    }
    setPalette(png, info, *request.palette);
    setTransparency(png, info, request.transparentIndex);
    setTexts(png, info, *request.texts);
    // Writes what was set on info so far, so the palette, transparency and texts must be set
    // before it.
    png_write_info(png, info);
    for (int y = 0; y < request.height; ++y) {
        png_write_row(png, request.rows->row(y));
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::vector<std::uint8_t> encodeIndexedPng(PngRows& rows, int width, int height,
                                           const PaletteTable& palette,
                                           const std::vector<PngText>& texts, int transparentIndex,
                                           const PngPacking& packing) {
    std::vector<std::uint8_t> bytes;
    if (width <= 0 || height <= 0) {
        return bytes;
    }
    // Must come before writeRows: appendBytes never grows the vector, and a failed allocation here
    // throws while no libpng call is running.
    bytes.reserve(roomFor(width, height, texts));
    ErrorText error;
    PngWriter writer(error);
    const EncodeRequest request{&rows, width, height, &palette, &texts, transparentIndex, packing};
    if (writer.info() == nullptr || !writeRows(writer.png(), writer.info(), request, &bytes)) {
        // Drops a partly written PNG, so that an empty result is the one sign of failure.
        bytes.clear();
    }
    return bytes;
}

std::vector<std::uint8_t> encodeIndexedPng(const std::uint8_t* pixels, int width, int height,
                                           const PaletteTable& palette,
                                           const std::vector<PngText>& texts, int transparentIndex,
                                           const PngPacking& packing) {
    if (pixels == nullptr) {
        return {};
    }
    // Borrows the pixels, which must stay valid until the encode returns. A width or height of 0
    // or less is turned away by the other overload before a row is asked for.
    HeldRows rows(pixels, width);
    return encodeIndexedPng(rows, width, height, palette, texts, transparentIndex, packing);
}

bool writeIndexedPng(const char* path, const std::uint8_t* pixels, int width, int height,
                     const PaletteTable& palette, int transparentIndex) {
    const std::vector<std::uint8_t> bytes =
        encodeIndexedPng(pixels, width, height, palette, {}, transparentIndex);
    std::string reason;
    // A failed encode stops at the empty check, so the file at path is not touched.
    return !bytes.empty() && writeOutputFile(path, bytes.data(), bytes.size(), reason);
}

} // namespace tervok
