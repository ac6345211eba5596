/*
 * Carries the web platform's calls over to the page's JavaScript object and its answers back. The
 * upper half is JavaScript held in macros, which turns C strings into JavaScript ones and
 * addresses into heap indexes; the C++ functions below turn bools, enums and null strings into
 * what those take. Calls made with EM_ASYNC_JS suspend the program until the page's promise
 * settles, and the browser gets its turn meanwhile. beginRun comes before takeEvents, as it gives
 * the page the numbers that the event records carry.
 */
#include "platform/web/page_calls.h"

#include <emscripten/emscripten.h>

// Each call hands over to Module.tervokPage, the page's own object, so that
// the page's logic stays in one readable script.

EM_JS(void, tervok_page_begin_run,
      (const char* title, int keyDown, int keyUp, int pointerMove, int buttonDown, int buttonUp,
       int stageSize, int close, int followed, int repeat, int altHeld, int squarePixels),
      {
          Module.tervokPage.beginRun(UTF8ToString(title), {
              KeyDown : keyDown,
              KeyUp : keyUp,
              PointerMove : pointerMove,
              ButtonDown : buttonDown,
              ButtonUp : buttonUp,
              StageSize : stageSize,
              Close : close,
              Followed : followed,
              Repeat : repeat,
              AltHeld : altHeld,
              SquarePixels : squarePixels
          });
      });

EM_JS(void, tervok_page_set_title, (const char* title),
      { Module.tervokPage.setTitle(UTF8ToString(title)); });

EM_JS(void, tervok_page_print, (const char* text),
      { Module.tervokPage.print(UTF8ToString(text)); });

EM_ASYNC_JS(void, tervok_page_wait_for_key, (), { await Module.tervokPage.nextKey(); });

// The wait brings no event with it: the caller fetches what was queued with takeEvents afterwards.
EM_ASYNC_JS(void, tervok_page_wait_for_event, (), { await Module.tervokPage.nextEvent(); });

// Pointers arrive as byte addresses. HEAPU8 takes them as they are, while HEAPU32 counts in
// four-byte steps, hence the shift: address 4096 is index 1024.
EM_JS(int, tervok_page_read_file,
      (const char* name, std::uint8_t* dest, std::size_t capacity, std::size_t* size), {
          const file = Module.tervokPage.fileNamed(UTF8ToString(name));
          if (!file) {
              // size is not written here, so the caller sets it beforehand if it means to read it.
              return 1;
          }
          HEAPU32[size >> 2] = file.length;
          if (file.length > capacity) {
              // size is stored before this test, so the caller learns the length that did not fit.
              // Copying first would write past dest.
              return 2;
          }
          HEAPU8.set(file, dest);
          return 0;
      });

// The page answers with the reason as a string, empty for success. It is put into problem in both
// cases, cut to problemBytes with its zero, so a success leaves problem empty. The buffer must
// stay valid through the wait.
EM_ASYNC_JS(int, tervok_page_write_file,
            (const char* name, const std::uint8_t* data, std::size_t size, char* problem,
             std::size_t problemBytes),
            {
                // A copy: the program's store must not change under a write in flight.
                const bytes = HEAPU8.slice(data, data + size);
                const failure = await Module.tervokPage.writeFile(UTF8ToString(name), bytes);
                stringToUTF8(failure, problem, problemBytes);
                return failure === "" ? 1 : 0;
            });

// The page tells the file's state by the name ModelNow gives it, and gets
// the program's own number for that name, handed over with the call.
EM_ASYNC_JS(int, tervok_page_file_now,
            (std::uint8_t* dest, std::size_t capacity, std::size_t* size, int unknown, int asKnown,
             int gone, int read, int tooLarge),
            {
                const now = await Module.tervokPage.fileNow(capacity);
                const states = {AsKnown : asKnown, Gone : gone, Read : read, TooLarge : tooLarge};
                HEAPU32[size >> 2] = now.bytes ? now.bytes.length : now.size || 0;
                if (now.bytes && now.bytes.length > capacity) {
                    // Bytes that do not fit count as too large whatever state the page named: 12
                    // bytes for a capacity of 10 store 12 in size and copy nothing.
                    return tooLarge;
                }
                if (now.bytes) {
                    // Bytes are copied whenever the page sends them, whatever the state; a state
                    // name not in the table comes back as unknown.
                    HEAPU8.set(now.bytes, dest);
                }
                return now.state in states ? states[now.state] : unknown;
            });

EM_JS(void, tervok_page_show_name, (const char* shown),
      { Module.tervokPage.showName(UTF8ToString(shown)); });

EM_JS(void, tervok_page_offer_large, (), { Module.tervokPage.offerLarge(); });

// Flags cross as numbers; the comparison gives the page a real boolean.
EM_JS(void, tervok_page_show_canvas, (int shown), { Module.tervokPage.showCanvas(shown !== 0); });

// The memory is never grown, so its buffer and the image's place in it stay.
EM_JS(void, tervok_page_present, (const std::uint32_t* pixels, const std::int32_t* areas, int count),
      { Module.tervokPage.present(HEAPU8.buffer, pixels, HEAP32, areas >> 2, count); });

EM_JS(void, tervok_page_place_canvas, (int x, int y, int width, int height),
      { Module.tervokPage.placeCanvas(x, y, width, height); });

EM_JS(void, tervok_page_toggle_fullscreen, (), { Module.tervokPage.toggleFullscreen(); });

EM_JS(void, tervok_page_show_unsaved, (int unsaved),
      { Module.tervokPage.showUnsaved(unsaved !== 0); });

EM_JS(void, tervok_page_show_save_outcome, (int saved, const char* reason, const char* note), {
    Module.tervokPage.showSaveOutcome(saved !== 0, UTF8ToString(reason), UTF8ToString(note));
});

// capacity counts records, not 32-bit values: 64 records of four fields need room for 256. The
// caller asks again while it gets a full load, so a smaller count must mean that the queue is
// empty.
EM_JS(int, tervok_page_take_events, (std::int32_t* records, int capacity),
      { return Module.tervokPage.takeEvents(HEAP32, records >> 2, capacity); });

EM_JS(int, tervok_page_followed_version, (), { return Module.tervokPage.followedVersion(); });

// The name is written before the bytes are looked at, so the caller has it even where the picture
// is gone or too long.
EM_JS(int, tervok_page_followed_picture,
      (std::uint8_t* dest, std::size_t capacity, std::size_t* size, char* name,
       std::size_t nameBytes),
      {
          const picture = Module.tervokPage.followedPicture();
          stringToUTF8(picture.name, name, nameBytes);
          if (!picture.bytes) {
              // As with a missing file in tervok_page_read_file, size keeps its old value.
              return 1;
          }
          HEAPU32[size >> 2] = picture.bytes.length;
          if (picture.bytes.length > capacity) {
              return 2;
          }
          HEAPU8.set(picture.bytes, dest);
          return 0;
      });

namespace tervok::page {

int followedVersion() {
    return tervok_page_followed_version();
}

int followedPicture(std::uint8_t* dest, std::size_t capacity, std::size_t* size, char* name,
                    std::size_t nameBytes) {
    return tervok_page_followed_picture(dest, capacity, size, name, nameBytes);
}

void beginRun(const char* title) {
    // The arguments must stand in the order of the macro's parameters: all the event numbers are
    // plain integers, so the compiler would accept two swapped ones, and the page would then queue
    // wrong kinds.
    tervok_page_begin_run(title, Event::KeyDown, Event::KeyUp, Event::PointerMove,
                          Event::ButtonDown, Event::ButtonUp, Event::StageSize, Event::Close,
                          Event::Followed, Event::Repeat, Event::AltHeld, Event::SquarePixels);
}

void setTitle(const char* title) {
    tervok_page_set_title(title);
}

void print(const char* text) {
    tervok_page_print(text);
}

void waitForKey() {
    tervok_page_wait_for_key();
}

void waitForEvent() {
    tervok_page_wait_for_event();
}

int readFile(const char* name, std::uint8_t* dest, std::size_t capacity, std::size_t* size) {
    return tervok_page_read_file(name, dest, capacity, size);
}

bool writeFile(const char* name, const std::uint8_t* data, std::size_t size, char* problem,
               std::size_t problemBytes) {
    return tervok_page_write_file(name, data, size, problem, problemBytes) != 0;
}

// The states go over in the order unknown, asKnown, gone, read, tooLarge. As integers they could
// be swapped without a compile error, and the cast back would then give a wrong ModelNow.
ModelNow fileNow(std::uint8_t* dest, std::size_t capacity, std::size_t* size) {
    // The page answers with one of the numbers it is given.
    return static_cast<ModelNow>(tervok_page_file_now(
        dest, capacity, size, int(ModelNow::Unknown), int(ModelNow::AsKnown), int(ModelNow::Gone),
        int(ModelNow::Read), int(ModelNow::TooLarge)));
}

void showName(const char* shown) {
    tervok_page_show_name(shown);
}

void offerLargeModel() {
    tervok_page_offer_large();
}

void showCanvas(bool shown) {
    tervok_page_show_canvas(shown ? 1 : 0);
}

// pixels goes on as a byte offset into the raw buffer, but areas as an index into HEAP32, so areas
// must be aligned to four bytes. A count of 0 is usual: the platform calls this for unchanged
// frames too.
void present(const std::uint32_t* pixels, const std::int32_t* areas, int count) {
    tervok_page_present(pixels, areas, count);
}

void placeCanvas(int x, int y, int width, int height) {
    tervok_page_place_canvas(x, y, width, height);
}

void toggleFullscreen() {
    tervok_page_toggle_fullscreen();
}

void showUnsaved(bool unsaved) {
    tervok_page_show_unsaved(unsaved ? 1 : 0);
}

// Gives at most what is queued at once and does not wait; waitForEvent is the call that sleeps.
int takeEvents(std::int32_t* records, int capacity) {
    return tervok_page_take_events(records, capacity);
}

void showSaveOutcome(bool saved, const char* reason, const char* note) {
    // A null reason or note goes over as an empty string, so callers may leave either out.
    tervok_page_show_save_outcome(saved ? 1 : 0, reason != nullptr ? reason : "",
                                  note != nullptr ? note : "");
}

} // namespace tervok::page
