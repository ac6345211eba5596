#pragma once
// What the web platform asks of the page it runs on (platform/web/page.js):
// the console line, the canvas, the title, the file the user gave, and the
// input events since the last look. Each is one JavaScript function.

#include <cstddef>
#include <cstdint>

#include "machine/files.h"

namespace tervok::page {

// Input events as the page queues them: records of four 32-bit values, the
// kind first. The page learns these numbers from beginRun, so they are
// written only here.
namespace Event {
inline constexpr int Fields = 4;
inline constexpr std::int32_t KeyDown = 1;     // usage, symbol, flags
inline constexpr std::int32_t KeyUp = 2;       // usage, symbol, flags
inline constexpr std::int32_t PointerMove = 3; // x, y in the stage's pixels
inline constexpr std::int32_t ButtonDown = 4;  // button bit, x, y
inline constexpr std::int32_t ButtonUp = 5;    // button bit, x, y
inline constexpr std::int32_t StageSize = 6;   // width, height, shape of the pixels
inline constexpr std::int32_t Close = 7;       // another file was given: close this run
inline constexpr std::int32_t Followed = 8;    // the followed picture changed: look at it
// A key's flags.
inline constexpr std::int32_t Repeat = 1; // the key's automatic repeat
inline constexpr std::int32_t AltHeld = 2;
// A stage's shape of the pixels: 0 as the original's 4:3 screen showed them.
inline constexpr std::int32_t SquarePixels = 1;
} // namespace Event
// A key is given by its place, as its USB HID usage, and by the character it
// shows, as its code point (0 where it shows none); the program decides which
// key of its own that is.

// A run begins: the page is told the event kinds and the title, and queues
// the stage's size as the first event.
void beginRun(const char* title);
void setTitle(const char* title);

void print(const char* text);
// Sleeps until a key goes down on the page.
void waitForKey();
// Sleeps until the page has queued an event.
void waitForEvent();

// The file the user gave, by the name the program was started with: 0 read
// whole, 1 no such file, 2 longer than capacity (nothing copied; size then
// holds its length).
int readFile(const char* name, std::uint8_t* dest, std::size_t capacity, std::size_t* size);
// Writes the file back where the user keeps it, or offers it as a download.
// Sleeps until the browser has it; gives whether it did, and where not, why
// in `problem` (at most problemBytes with its zero).
bool writeFile(const char* name, const std::uint8_t* data, std::size_t size, char* problem,
               std::size_t problemBytes);
// The run's file where the user keeps it, as a save finds it: where it may
// differ from what the page last read or wrote there, its bytes copied into
// dest (size then holds how many; for one longer than capacity, nothing is
// copied and size holds its length). Sleeps until the browser has looked.
ModelNow fileNow(std::uint8_t* dest, std::size_t capacity, std::size_t* size);

// The file's name as the program prints it (escaped), for the page's lines.
void showName(const char* shown);

void showCanvas(bool shown);
// The model was refused for a limit that --large lifts.
void offerLargeModel();
// A frame: `pixels` is the whole 320×200 image, four bytes a pixel (red,
// green, blue, alpha), the same store every time; `areas` holds `count`
// rectangles of it (left, top, right, bottom) that changed and are put on the
// canvas. None where the frame is the one shown already.
void present(const std::uint32_t* pixels, const std::int32_t* areas, int count);
// Where the canvas lies on the stage, in the stage's pixels.
void placeCanvas(int x, int y, int width, int height);
void toggleFullscreen();
// Whether to ask before the page is left.
void showUnsaved(bool unsaved);
// The outcome of a save, for the page to show beside the canvas too: the
// title is hidden in fullscreen. The note, the console's second line on
// it, is the page's alone: the title never shows it.
void showSaveOutcome(bool saved, const char* reason, const char* note);

// The picture the user chose to follow ("Follow a PNG…"): a number that
// grows at each change the page sees (0 while nothing is followed), and the
// picture as last seen: 0 copied into dest with its name (escaped, at most
// nameBytes with its zero), 1 gone, 2 longer than capacity (nothing copied;
// size then holds its length).
int followedVersion();
int followedPicture(std::uint8_t* dest, std::size_t capacity, std::size_t* size, char* name,
                    std::size_t nameBytes);

// Moves up to `capacity` queued events into records; gives how many.
int takeEvents(std::int32_t* records, int capacity);

} // namespace tervok::page
