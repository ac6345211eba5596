// The real window, under whatever video driver SDL is given (by default its
// dummy driver, which draws into memory: CI has no display): it opens, shows frames at about 70 a
// second through the palette and the letterbox, turns key and mouse events into what the program
// reads, and closes giving everything back.

#include "platform/sdl/sdl_platform.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "screen/palette.h"

namespace tervok {
namespace {

// The window with the original screen's 4:3 pixels, or square ones.
template <PixelShape Shape>
class WindowOf : public ::testing::Test {
  protected:
    void SetUp() override {
        // No display in CI: draw into memory unless a driver is named. (The
        // offscreen driver would do as well, but it loads the system's EGL,
        // whose allocations outlive it and upset the leak checker.)
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Index 0 shows as black in this palette, so a test sees just the pixels it sets itself.
        frame.assign(FrameBytes, 0);
    }
    // Runs after a failed ASSERT too, so no window outlives its test. Some tests have closed the
    // window already or never opened one, so a second change to text mode must do no harm.
    void TearDown() override { platform.setDisplayMode(TextMode); }

    // Returns void because the ASSERT macros need that. The keyboard handler goes in last; a test
    // of what happens without it has to set the mode itself instead of calling this.
    void open() {
        ASSERT_TRUE(platform.setDisplayMode(GraphicsMode));
        ASSERT_NE(platform.window(), nullptr);
        platform.uploadPalette(Palette);
        platform.installKeyboardHandler();
    }
    // With the default symbol the key is judged by its place alone: SDL_SCANCODE_Y gives 21. Pass
    // a symbol to play another keyboard layout. The event only waits in SDL's queue until the next
    // presentFrame or waitForInput takes it in.
    void pushKey(SDL_Scancode scancode, bool down, bool repeat = false, Uint16 mod = KMOD_NONE,
                 SDL_Keycode symbol = SDLK_UNKNOWN) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(platform.window());
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        event.key.keysym.sym = symbol;
        // SDL returns 0 for an event that a filter dropped and a negative number for an error, so
        // 1 alone means it is queued.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // Positions are window pixels, not frame pixels. The type decides which member of the event
    // union is filled: motion has its own, and a press or release carries its position along with
    // the button.
    void pushMouse(Uint32 type, int x, int y, Uint8 button = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = SDL_GetWindowID(platform.window());
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = SDL_GetWindowID(platform.window());
            event.button.button = button;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // The window's pixel at (x, y) as 0xRRGGBB.
    std::uint32_t shownAt(int x, int y) {
        // Fetched anew on each call, since a resize makes the earlier surface invalid.
        SDL_Surface* surface = SDL_GetWindowSurface(platform.window());
        std::uint32_t pixel = 0;
        // Rows are stepped by pitch, which is in bytes and may include padding. The copy takes
        // just the bytes one pixel has, and the rest of the variable stays zero. Nothing checks x
        // and y against the surface, so callers must stay inside the window.
        std::memcpy(&pixel,
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r, g, b;
        // The surface's format depends on the video driver; this turns it into plain 8-bit
        // channels, so that the expected colours hold under each.
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return static_cast<std::uint32_t>(r) << 16 | g << 8 | b;
    }

    // gtest builds a new fixture for each test, so no key, button or title carries over. The path
    // is what the title tests expect to read back.
    SdlPlatform platform{"models/knight.mdl", Shape};
    std::vector<std::uint8_t> frame;
};
using SdlWindow = WindowOf<PixelShape::Screen>;
using SquarePixelWindow = WindowOf<PixelShape::Square>;

// tervok --square-pixels: the window takes the frame's own 16:10 shape, each
// frame pixel three window pixels each way; a resize letterboxes to that
// shape, and the pointer maps back to the pixel drawn under it.
TEST_F(SquarePixelWindow, OpensAt960By600AndMapsThePointerToThePixelDrawn) {
    open();
    int width = 0, height = 0;
    SDL_GetWindowSize(platform.window(), &width, &height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 600);
    frame[0] = 250;
    // The last pixel of the frame: 199 * 320 + 319 = 63999.
    frame[199 * ScreenWidth + 319] = 254;
    platform.presentFrame(frame.data());
    EXPECT_EQ(shownAt(0, 0), 0xD70000u);
    EXPECT_EQ(shownAt(2, 2), 0xD70000u);
    EXPECT_EQ(shownAt(2, 3), 0x000000u) << "a pixel three rows tall, not 3.6";
    // The first window pixel of the last frame pixel: 319 * 3 = 957 and 199 * 3 = 597.
    EXPECT_EQ(shownAt(957, 597), 0xFFFFFFu);

    const struct {
        int windowX, windowY, frameX, frameY;
    } points[] = {{0, 0, 0, 0}, {2, 2, 0, 0}, {3, 3, 1, 1}, {959, 599, 319, 199},
                  {480, 300, 160, 100}};
    for (const auto& p : points) {
        pushMouse(SDL_MOUSEMOTION, p.windowX, p.windowY);
        // The pushed motion reaches readMouse only through a pass. Both axes divide by 3 here:
        // (959, 599) gives (319, 199).
        platform.presentFrame(frame.data());
        const MouseReading mouse = platform.readMouse();
        EXPECT_EQ(mouse.x, p.frameX) << p.windowX << "," << p.windowY;
        EXPECT_EQ(mouse.y, p.frameY) << p.windowX << "," << p.windowY;
    }

    // Resized to 4:3: borders above and below the 16:10 picture.
    SDL_SetWindowSize(platform.window(), 960, 720);
    frame.assign(FrameBytes, 254);
    // The first pass takes in the resize, the second draws at the new size.
    platform.presentFrame(frame.data());
    platform.presentFrame(frame.data());
    // 960 wide at 16:10 is 600 high, which leaves (720 - 600) / 2 = 60 rows on each side: the
    // picture takes rows 60 to 659.
    EXPECT_EQ(shownAt(480, 59), 0x000000u) << "top border";
    EXPECT_EQ(shownAt(480, 60), 0xFFFFFFu);
    EXPECT_EQ(shownAt(480, 659), 0xFFFFFFu);
    EXPECT_EQ(shownAt(480, 660), 0x000000u) << "bottom border";
    // The border is taken off before the division: (62 - 60) / 3 is row 0, (63 - 60) / 3 is row 1.
    pushMouse(SDL_MOUSEMOTION, 0, 62);
    platform.presentFrame(frame.data());
    EXPECT_EQ(platform.readMouse().y, 0);
    pushMouse(SDL_MOUSEMOTION, 0, 63);
    platform.presentFrame(frame.data());
    EXPECT_EQ(platform.readMouse().y, 1);
}

TEST_F(SdlWindow, PresentsAboutSeventyFramesASecondAndClosesCleanly) {
    open();
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
        // The wait that paces the program is inside presentFrame, so counting calls for a second
        // measures it.
        platform.presentFrame(frame.data());
        ++frames;
    }
    // A check of the pacing, not of speed: far from an unpaced loop's
    // thousands, near the 70 of the original mode.
    EXPECT_GE(frames, 50);
    // Without the wait the loop would run far past this bound.
    EXPECT_LE(frames, 80);

    EXPECT_TRUE(platform.setDisplayMode(TextMode));
    EXPECT_EQ(platform.window(), nullptr);
    // SDL_WasInit(0) gives the mask of all subsystems still initialised, so 0 means that each one
    // was given back.
    EXPECT_EQ(SDL_WasInit(0), 0u) << "SDL still holds subsystems";
}

TEST_F(SdlWindow, NamesTheFileAndMarksUnsavedChangesInTheTitle) {
    open();
    EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "tervok - models/knight.mdl");
    platform.showUnsavedChanges(true);
    EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "tervok - models/knight.mdl*");
    platform.showUnsavedChanges(false);
    EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "tervok - models/knight.mdl");
}

TEST_F(SdlWindow, TheTitleShowsTheLastSavesOutcomeUntilTheSkinChanges) {
    open();
    // Copies the text, since SDL's pointer need not outlive the next change of title.
    auto title = [&] { return std::string(SDL_GetWindowTitle(platform.window())); };
    const std::string name = "tervok - models/knight.mdl";
    platform.showUnsavedChanges(true);
    // The second argument is the reason the title shows; the third, worded for the console, does
    // not appear in it.
    platform.showSaveOutcome(false, "cannot create a file in models/: Permission denied",
                             "  cannot create a file in models/: Permission denied\n");
    EXPECT_EQ(title(),
              name + "* - save failed: cannot create a file in models/: Permission denied");
    platform.showUnsavedChanges(true); // a stroke: the skin changed
    EXPECT_EQ(title(), name + "*");

    platform.showSaveOutcome(true, "", "  with what was written to it since it was loaded\n");
    // Here the mark goes from on to off, which belongs to the save itself, so the outcome stays.
    // The same call with the mark already off, as at the end of this test, counts as a change of
    // the skin and clears it.
    platform.showUnsavedChanges(false); // the mark goes off after the save
    EXPECT_EQ(title(), name + " - saved");
    platform.showUnsavedChanges(true);
    EXPECT_EQ(title(), name + "*");

    // A failed save with nothing unsaved, then an undo back to the file's skin.
    platform.showUnsavedChanges(false);
    // With no reason given, the title ends at "save failed", without a colon.
    platform.showSaveOutcome(false, "", "");
    EXPECT_EQ(title(), name + " - save failed");
    platform.showUnsavedChanges(false);
    EXPECT_EQ(title(), name);
}

TEST_F(SdlWindow, OpensAt960By720AndShowsTheFrameThroughThePalette) {
    open();
    int width = 0, height = 0;
    SDL_GetWindowSize(platform.window(), &width, &height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 720);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);

    frame[0] = 250;              // top-left pixel: window 0..2 × 0..3
    frame[FrameBytes - 1] = 254; // bottom-right
    // Frame pixel (160, 100) starts at window pixel (480, 360): 160 * 3 and 100 * 3.6.
    frame[100 * ScreenWidth + 160] = 15;
    platform.presentFrame(frame.data());
    EXPECT_EQ(shownAt(0, 0), 0xD70000u);
    // A frame row is 3.6 window rows tall here, so window row 3 still belongs to frame row 0.
    EXPECT_EQ(shownAt(2, 3), 0xD70000u);
    EXPECT_EQ(shownAt(3, 0), 0x000000u);
    EXPECT_EQ(shownAt(959, 719), 0xFFFFFFu);
    EXPECT_EQ(shownAt(480, 360), 0xEBEBEBu);

    // The next frame changes one pixel; the rest stays as shown.
    frame[0] = 254;
    // The checks after this pass hold even if only changed pixels are drawn: the new one must
    // appear, and its neighbour and the far ones must keep their colours.
    platform.presentFrame(frame.data());
    EXPECT_EQ(shownAt(0, 0), 0xFFFFFFu);
    EXPECT_EQ(shownAt(959, 719), 0xFFFFFFu);
    EXPECT_EQ(shownAt(480, 360), 0xEBEBEBu);
    EXPECT_EQ(shownAt(3, 0), 0x000000u);
}

TEST_F(SdlWindow, LetterboxesAResizedWindow) {
    open();
    SDL_SetWindowSize(platform.window(), 640, 400);
    frame.assign(FrameBytes, 254);
    platform.presentFrame(frame.data()); // sees the resize
    platform.presentFrame(frame.data());
    SDL_Surface* surface = SDL_GetWindowSurface(platform.window());
    // Asserted before any pixel is read, since shownAt would read past a smaller surface.
    ASSERT_EQ(surface->w, 640);
    ASSERT_EQ(surface->h, 400);
    // 400 rows at 4:3 are 533 columns wide; of the 107 left over, 53 go to the left and 54 to the
    // right, so the picture takes columns 53 to 585.
    EXPECT_EQ(shownAt(52, 200), 0x000000u) << "left border";
    EXPECT_EQ(shownAt(53, 0), 0xFFFFFFu);
    EXPECT_EQ(shownAt(585, 399), 0xFFFFFFu);
    EXPECT_EQ(shownAt(586, 200), 0x000000u) << "right border";
}

TEST_F(SdlWindow, KeyEventsBecomeScanCodesHeldForAPassEach) {
    open();
    EXPECT_EQ(platform.lastScanCode(), 0);
    // A tap within one pass, then a held arrow with its repeats.
    pushKey(SDL_SCANCODE_F1, true);
    pushKey(SDL_SCANCODE_F1, false);
    // Press and release came in the same pass, yet each gets a pass of its own: first 59, then 59
    // + 128 = 187. Otherwise the program, which looks once a pass, would miss the tap.
    platform.presentFrame(frame.data());
    EXPECT_EQ(platform.lastScanCode(), 59);
    platform.presentFrame(frame.data());
    EXPECT_EQ(platform.lastScanCode(), 59 + 0x80);
    pushKey(SDL_SCANCODE_UP, true);
    pushKey(SDL_SCANCODE_UP, true, true);
    platform.presentFrame(frame.data());
    EXPECT_EQ(platform.lastScanCode(), 72);
    // Repeats must not queue up behind the press. If they did, the release below would come out
    // passes late, and the arrow would go on moving after the key was let go.
    pushKey(SDL_SCANCODE_UP, true, true);
    platform.presentFrame(frame.data());
    EXPECT_EQ(platform.lastScanCode(), 72);
    pushKey(SDL_SCANCODE_UP, false);
    platform.presentFrame(frame.data());
    EXPECT_EQ(platform.lastScanCode(), 72 + 0x80);
}

TEST_F(SdlWindow, AFloodOfTapsEndsWithTheKeyUp) {
    open();
    for (int tap = 0; tap < 1000; ++tap) {
        pushKey(SDL_SCANCODE_UP, true);
        pushKey(SDL_SCANCODE_UP, false);
    }
    // One code leaves the queue per pass, so this many passes empty even a full one. Were the
    // final release lost among the 2000 events, the byte would stay at 72, a key held for good.
    for (int pass = 0; pass < KeyQueue::Capacity + 3; ++pass) {
        platform.presentFrame(frame.data());
    }
    EXPECT_EQ(platform.lastScanCode(), 72 + 0x80);
}

TEST_F(SdlWindow, WhileTheProgramWaitsEachWaitGivesTheNextKey) {
    open();
    pushKey(SDL_SCANCODE_S, true);
    platform.presentFrame(frame.data());
    ASSERT_EQ(platform.lastScanCode(), 31);
    pushKey(SDL_SCANCODE_S, false);
    pushKey(SDL_SCANCODE_Y, true);
    pushKey(SDL_SCANCODE_Y, false);
    std::vector<int> seen;
    for (int wait = 0; wait < 6; ++wait) {
        // The wait takes in events and moves the queue on by itself, with no presentFrame in
        // between.
        platform.waitForInput();
        // Equal neighbours are folded into one, as there are more waits than codes. The first
        // entry is the S press that was already showing.
        if (seen.empty() || seen.back() != platform.lastScanCode()) {
            seen.push_back(platform.lastScanCode());
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{31, 31 + 0x80, 21, 21 + 0x80}));
}

TEST_F(SdlWindow, AltEnterTogglesFullscreenAndIsNoKeyOfTheProgram) {
    open();
    auto fullscreen = [&] {
        // SDL_WINDOW_FULLSCREEN_DESKTOP is made of more than one bit, so the masked flags are
        // compared with the whole value; a test for non-zero would also accept plain fullscreen.
        return (SDL_GetWindowFlags(platform.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    };
    std::vector<int> seen;
    auto altEnter = [&] {
        pushKey(SDL_SCANCODE_LALT, true);
        pushKey(SDL_SCANCODE_RETURN, true, false, KMOD_LALT);
        // The repeat must not toggle again, or the window would be back where it began.
        pushKey(SDL_SCANCODE_RETURN, true, true, KMOD_LALT);
        pushKey(SDL_SCANCODE_RETURN, false, false, KMOD_LALT);
        pushKey(SDL_SCANCODE_LALT, false);
        // Alt's press and release need two passes; the other two show that no Enter code is
        // waiting behind them.
        for (int pass = 0; pass < 4; ++pass) {
            platform.presentFrame(frame.data());
            seen.push_back(platform.lastScanCode());
        }
    };
    altEnter();
    EXPECT_TRUE(fullscreen());
    altEnter();
    EXPECT_FALSE(fullscreen());
    EXPECT_EQ(seen, (std::vector<int>{0x38, 0xB8, 0xB8, 0xB8, 0x38, 0xB8, 0xB8, 0xB8}));

    // Enter alone is a key like any other.
    pushKey(SDL_SCANCODE_RETURN, true);
    platform.presentFrame(frame.data());
    EXPECT_EQ(platform.lastScanCode(), 0x1C);
    EXPECT_FALSE(fullscreen());
}

TEST_F(SdlWindow, LettersAnswerByTheSymbolOnTheKeyAndTheKeypadSignsZoom) {
    open();
    const struct {
        const char* what;
        SDL_Scancode place;
        SDL_Keycode symbol;
        std::uint8_t make;
    } keys[] = {
        {"German Y, at the US Z", SDL_SCANCODE_Z, SDLK_y, 21},
        {"German Z, at the US Y", SDL_SCANCODE_Y, SDLK_z, 0x2C},
        {"German +", SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, 13},
        {"keypad -", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 12},
        {"keypad +", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 13},
        {"F2 whatever its symbol", SDL_SCANCODE_F2, SDLK_F2, 60},
    };
    for (const auto& key : keys) {
        // Letters and signs follow the symbol: the key at the US Z place with SDLK_y gives 21, the
        // code of Y.
        pushKey(key.place, true, false, KMOD_NONE, key.symbol);
        platform.presentFrame(frame.data());
        EXPECT_EQ(platform.lastScanCode(), key.make) << key.what;
        // The release has to be translated by the same symbol as the press, or the program would
        // see another key go up: 21 must be followed by 149.
        pushKey(key.place, false, false, KMOD_NONE, key.symbol);
        platform.presentFrame(frame.data());
        EXPECT_EQ(platform.lastScanCode(), key.make + 0x80) << key.what;
    }
    // A sign a US keyboard lacks is no key of the program's.
    pushKey(SDL_SCANCODE_MINUS, true, false, KMOD_NONE, 0xDF);
    platform.presentFrame(frame.data());
    // By its place this key would give 12. The expected byte is the release of F2, left by the
    // last row of the table, so a new last row changes this value.
    EXPECT_EQ(platform.lastScanCode(), 60 + 0x80) << "the sharp s key changed the byte";
}

TEST_F(SdlWindow, KeysBeforeTheHandlerIsInstalledAreNotSeen) {
    ASSERT_TRUE(platform.setDisplayMode(GraphicsMode));
    pushKey(SDL_SCANCODE_ESCAPE, true);
    // This pass takes the key event out of SDL's queue while no handler is there; installing one
    // afterwards must not bring it back.
    platform.presentFrame(frame.data());
    platform.installKeyboardHandler();
    platform.presentFrame(frame.data());
    EXPECT_EQ(platform.lastScanCode(), 0);
}

TEST_F(SdlWindow, MapsThePointerToFramePixelsAndLatchesShortClicks) {
    open();
    EXPECT_EQ(platform.readMouse().x, 160) << "no pointer seen yet: the centre";
    pushMouse(SDL_MOUSEMOTION, 959, 0);
    pushMouse(SDL_MOUSEBUTTONDOWN, 959, 0, SDL_BUTTON_LEFT);
    pushMouse(SDL_MOUSEBUTTONUP, 959, 0, SDL_BUTTON_LEFT);
    platform.presentFrame(frame.data());
    MouseReading mouse = platform.readMouse();
    // The button was up again before this reading, but the press is kept until it has been read
    // once. The next reading gives 0 with no pass between.
    EXPECT_EQ(mouse.buttons, 1);
    EXPECT_EQ(mouse.x, 319);
    EXPECT_EQ(mouse.y, 0);
    EXPECT_EQ(platform.readMouse().buttons, 0);

    pushMouse(SDL_MOUSEBUTTONDOWN, 480, 360, SDL_BUTTON_RIGHT);
    platform.presentFrame(frame.data());
    mouse = platform.readMouse();
    EXPECT_EQ(mouse.buttons, 2);
    // No motion was sent: the press itself moves the pointer, to 480 / 3 = 160 and 360 / 3.6 =
    // 100.
    EXPECT_EQ(mouse.x, 160);
    EXPECT_EQ(mouse.y, 100);
}

// A button released over another window (or after the pointer left with
// it held) never reaches this one: such a button is up from the next pass
// on, so no spin and no stroke goes on by itself.
TEST_F(SdlWindow, ButtonsHeldWhenTheFocusGoesOrThePointerLeavesAreReleased) {
    open();
    const struct {
        const char* what;
        Uint8 button;
        std::uint16_t bit;
        SDL_WindowEventID event;
    } cases[] = {
        {"the right button, the focus to another window", SDL_BUTTON_RIGHT, 2,
         SDL_WINDOWEVENT_FOCUS_LOST},
        {"the left button, the pointer out of the window", SDL_BUTTON_LEFT, 1,
         SDL_WINDOWEVENT_LEAVE},
    };
    // Both cases use the same open window, so a button left down by the first would show up in the
    // second's reading as 3 instead of 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pushMouse(SDL_MOUSEBUTTONDOWN, 480, 360, c.button);
        platform.presentFrame(frame.data());
        ASSERT_EQ(platform.readMouse().buttons, c.bit);
        // A pass without events: a button really held survives being read, unlike a latched click.
        platform.presentFrame(frame.data());
        ASSERT_EQ(platform.readMouse().buttons, c.bit) << "held";
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(platform.window());
        event.window.event = static_cast<Uint8>(c.event);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        platform.presentFrame(frame.data());
        EXPECT_EQ(platform.readMouse().buttons, 0);
        // Back in the window, nothing is held until the next press.
        pushMouse(SDL_MOUSEMOTION, 100, 100);
        platform.presentFrame(frame.data());
        EXPECT_EQ(platform.readMouse().buttons, 0);
    }
}

TEST_F(SdlWindow, EachCloseOfTheWindowIsOneRequestToTheProgram) {
    open();
    EXPECT_FALSE(platform.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // Waiting must take in a close as well, or a question to the user could not be ended by
    // closing the window.
    platform.waitForInput(); // as the save question does
    EXPECT_TRUE(platform.quitRequested());
    EXPECT_FALSE(platform.quitRequested()) << "one close, one request";

    // Two closes before the program looks: the second ends its question.
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    platform.presentFrame(frame.data());
    // Closes are counted, not kept as a flag, and each call uses up one.
    EXPECT_TRUE(platform.quitRequested());
    EXPECT_TRUE(platform.quitRequested());
    EXPECT_FALSE(platform.quitRequested());
    EXPECT_FALSE(platform.endRequested());
}

TEST_F(SdlWindow, ASignalWhileTheWindowIsOpenAsksTheProgramToEnd) {
    struct sigaction before = {};
    // With a null action this only reads the current handler. It has to come before open(), which
    // puts in the platform's own.
    sigaction(SIGHUP, nullptr, &before);
    open();
    EXPECT_FALSE(platform.endRequested());
    // With the default action the signal would end the whole test program. The handler has run by
    // the time raise returns, so no pass is needed before asking.
    ASSERT_EQ(std::raise(SIGHUP), 0); // caught: the test goes on
    EXPECT_TRUE(platform.endRequested());
    EXPECT_EQ(platform.endSignal(), SIGHUP);
    EXPECT_FALSE(platform.quitRequested()) << "a signal is no close of the window";
    platform.setDisplayMode(TextMode);
    struct sigaction now = {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler) << "the previous handler is back";
}

TEST_F(SdlWindow, SaysSoWhereNoDisplayCanBeOpened) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // Copied, because setenv may invalidate the pointer getenv gave.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("SDL_VIDEODRIVER", "no-such-display", 1);
    ::testing::internal::CaptureStdout();
    // The result is kept and checked only after the output and the variable are restored, so a
    // failure cannot leave either changed.
    const bool opened = platform.setDisplayMode(GraphicsMode);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // SetUp does not overwrite a driver that is set, so the false name would otherwise stay for
    // the tests that follow.
    setenv("SDL_VIDEODRIVER", previous.c_str(), 1);

    EXPECT_FALSE(opened);
    // rfind with position 0 matches only at the start, so this asks whether the message begins
    // with these words.
    EXPECT_EQ(printed.rfind("Cannot open a window: ", 0), 0u) << printed;
    EXPECT_EQ(printed.back(), '\n');
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
    // A failed opening must also give back whatever it had initialised.
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

} // namespace
} // namespace tervok
