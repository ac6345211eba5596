#pragma once
// What the web platform asks of the page it runs on (web/page.js): the
// console line, the canvas, the title, the file the user gave, and the
// input events since the last look. Each is one JavaScript function.

#include <cstddef>
#include <cstdint>

namespace tervok::page {

// Input events as the page queues them: records of four 32-bit values,
// the kind first.
namespace Event {
inline constexpr int Fields = 4;
inline constexpr std::int32_t KeyDown = 1;     // usage, repeat (0 or 1)
inline constexpr std::int32_t KeyUp = 2;       // usage
inline constexpr std::int32_t PointerMove = 3; // x, y in the stage's pixels
inline constexpr std::int32_t ButtonDown = 4;  // button bit, x, y
inline constexpr std::int32_t ButtonUp = 5;    // button bit, x, y
inline constexpr std::int32_t StageSize = 6;   // width, height
inline constexpr std::int32_t Close = 7;       // another file was given: close this run
} // namespace Event

void print(const char* text);
// Sleeps until a key goes down on the page.
void waitForKey();

// The file the user gave, by the name the program was started with: 0 read
// whole, 1 no such file, 2 longer than capacity (nothing copied; size then
// holds its length).
int readFile(const char* name, std::uint8_t* dest, std::size_t capacity, std::size_t* size);
// Writes the file back where the user keeps it, or offers it as a download.
// Sleeps until the browser has it; gives whether it did, and where not, why
// in `problem` (at most problemBytes with its zero).
bool writeFile(const char* name, const std::uint8_t* data, std::size_t size, char* problem,
               std::size_t problemBytes);

// The file's name as the program prints it (escaped), for the title.
void showName(const char* shown);

void showCanvas(bool shown);
// 320×200 pixels of four bytes, red, green, blue, alpha.
void present(const std::uint32_t* pixels);
// Where the canvas lies on the stage, in the stage's pixels.
void placeCanvas(int x, int y, int width, int height);
void showUnsaved(bool unsaved);
// The outcome of a save, with the reason it failed ("" when saved).
void showSaveOutcome(bool saved, const char* reason);

// Moves up to `capacity` queued events into records; gives how many.
int takeEvents(std::int32_t* records, int capacity);

} // namespace tervok::page
