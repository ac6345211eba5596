#include "platform/sdl/sdl_platform.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL2/SDL.h>

#include "platform/pure/key_event.h"
#include "platform/pure/key_table.h"
#include "platform/pure/video_drivers.h"
#include "platform/system/console.h"

namespace tervok {
namespace {

// Three window pixels a frame pixel across: 960 × 720 at 4:3, 960 × 600 with
// square pixels, the frame's own 16:10.
constexpr int DefaultWindowWidth = 960;
constexpr int defaultWindowHeight(PixelShape shape) {
    return shape == PixelShape::Square ? 600 : 720;
}
// How long one wait for a key sleeps at most when nothing arrives, in steps
// of a few milliseconds between looks.
constexpr int InputWaitMilliseconds = 10;
constexpr int InputLookMilliseconds = 2;
// A followed picture's file is looked at two and a half times a second: a
// save in the paint program shows on the model within 0.4 s, for one look at
// the file's times and size in every 28 passes.
constexpr std::chrono::milliseconds FollowLookInterval{400};

// The window's own image, which we fill scaled and the window system shows.
// SDL would rather hand it over through OpenGL where it can; where there is
// no graphics card behind OpenGL (a virtual or remote display) that costs most
// of a core at 70 passes a second, while the plain image the window system
// shares with us costs a few per cent. So ask for the plain image first, and
// take the other way only where the video driver has no plain image. The
// environment's SDL_FRAMEBUFFER_ACCELERATION still decides where set.
SDL_Surface* windowSurface(SDL_Window* window) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1", SDL_HINT_DEFAULT);
        surface = SDL_GetWindowSurface(window);
    }
    return surface;
}

} // namespace

SdlPlatform::SdlPlatform(const char* fileName, PixelShape shape)
    : title_(fileName), shape_(shape), presenter_(shape) {}

SdlPlatform::~SdlPlatform() {
    closeWindow();
}

// ---- Console and files: the operating system's own.

void SdlPlatform::print(const char* text) {
    printToConsole(text);
    if (!windowOpened_) {
        refusal_.add(text);
    }
}

void SdlPlatform::showRefusal() {
    if (refusal_.empty() ||
        !refusalNeedsBox(::isatty(STDERR_FILENO) != 0, std::getenv("DISPLAY"),
                         std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"))) {
        return;
    }
    // Where no box can be shown either, the console has said it all the same.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "tervok", refusal_.lines(), nullptr);
}

void SdlPlatform::waitForKey() {
    waitForConsoleKey();
}

ReadResult SdlPlatform::readFile(const char* name, std::uint8_t* dest, std::size_t capacity,
                                 std::size_t& bytesRead) {
    return files_.readFile(name, dest, capacity, bytesRead);
}

bool SdlPlatform::replaceFile(const char* name, const std::uint8_t* data, std::size_t size) {
    return files_.replaceFile(name, data, size);
}

ReadResult SdlPlatform::readModel(const char* name, std::uint8_t* dest, std::size_t capacity,
                                  std::size_t& bytesRead) {
    return files_.readModel(name, dest, capacity, bytesRead);
}

bool SdlPlatform::writeModel(const char* name, const std::uint8_t* data, std::size_t size) {
    return files_.writeModel(name, data, size);
}

// ---- Display

bool SdlPlatform::setDisplayMode(int mode) {
    if (mode == GraphicsMode) {
        return window_ != nullptr || openWindow();
    }
    if (mode == TextMode) {
        closeWindow();
        return true;
    }
    return false;
}

// A video driver named by the user is theirs to choose (tests and CI name
// the dummy one). Otherwise only a driver that shows the window to a person
// may open it: left to itself SDL would fall back to drawing into memory.
bool SdlPlatform::startVideo() {
    // SIGINT and SIGTERM end the program without a question (EndSignals),
    // not as SDL would have them, as a closed window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* named = std::getenv("SDL_VIDEODRIVER");
    if (named != nullptr && *named != 0) {
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            return true;
        }
        print((std::string("Cannot open a window: ") + SDL_GetError() + "\n").c_str());
        SDL_Quit();
        return false;
    }
    std::vector<std::string> available;
    for (int i = 0, count = SDL_GetNumVideoDrivers(); i < count; ++i) {
        available.emplace_back(SDL_GetVideoDriver(i));
    }
    const VideoDriverChoice choice =
        chooseVideoDrivers(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), available);
    if (!choice.drivers.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, choice.drivers.c_str(), SDL_HINT_OVERRIDE);
        const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (started) {
            return true;
        }
        SDL_Quit();
    }
    print(("Cannot open a window: " + choice.missing + "\n").c_str());
    return false;
}

bool SdlPlatform::openWindow() {
    if (!startVideo()) {
        return false;
    }
    window_ = SDL_CreateWindow(title_.text(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               DefaultWindowWidth, defaultWindowHeight(shape_),
                               SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr || windowSurface(window_) == nullptr) {
        print((std::string("Cannot open a window: ") + SDL_GetError() + "\n").c_str());
        closeWindow();
        return false;
    }
    // The program draws its own cursor, and reads keys as keys, not text.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();
    windowOpened_ = true;
    presenter_.start();
    closeRequests_ = 0;
    signals_.catchThem();
    clock_.start();
    return true;
}

void SdlPlatform::closeWindow() {
    signals_.release();
    presenter_.stop();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
    }
}

void SdlPlatform::uploadPalette(const PaletteTable& palette) {
    presenter_.setPalette(palette);
}

void SdlPlatform::showUnsavedChanges(bool unsaved) {
    if (title_.showUnsaved(unsaved)) {
        updateTitle();
    }
}

// The window's title says the outcome alone; the console has the note.
void SdlPlatform::showSaveOutcome(bool saved, const char* reason, const char*) {
    title_.showSaveOutcome(saved, reason);
    updateTitle();
}

void SdlPlatform::updateTitle() {
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, title_.text());
    }
}

void SdlPlatform::presentFrame(const std::uint8_t* frame) {
    if (window_ == nullptr) {
        return;
    }
    presenter_.present(window_, frame);
    clock_.waitForNextPass();
    pumpEvents();
    keys_.advancePass();
}

// ---- Events

bool SdlPlatform::pumpEvents() {
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event);
        any = true;
    }
    return any;
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        ++closeRequests_;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            presenter_.windowChanged(true);
        }
        // The release of a button held now would go to another window.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            event.window.event == SDL_WINDOWEVENT_LEAVE) {
            releaseAllButtons(buttons_);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event.key, event.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        pointerSeen_ = true;
        pointerX_ = event.motion.x;
        pointerY_ = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        pointerSeen_ = true;
        pointerX_ = event.button.x;
        pointerY_ = event.button.y;
        const std::uint16_t button = event.button.button == SDL_BUTTON_LEFT    ? LeftButton
                                     : event.button.button == SDL_BUTTON_RIGHT ? RightButton
                                                                               : 0;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            pressButton(buttons_, button);
        } else {
            releaseButton(buttons_, button);
        }
        break;
    }
    default:
        break;
    }
}

void SdlPlatform::handleKey(const SDL_KeyboardEvent& key, bool down) {
    const int usage = key.keysym.scancode;
    switch (fullscreenKey_.take(usage, down, key.repeat != 0, (key.keysym.mod & KMOD_ALT) != 0)) {
    case FullscreenKey::Take::Toggle:
        toggleFullscreen();
        return;
    case FullscreenKey::Take::Swallow:
        return;
    case FullscreenKey::Take::NotMine:
        break;
    }
    if (!keyboardInstalled_) {
        return;
    }
    // Letters and signs by the symbol on the key, the rest by its place.
    queueKeyEvent(keys_, labelledMakeCode(usage, key.keysym.sym), down, key.repeat != 0);
}

void SdlPlatform::toggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                            SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    presenter_.windowChanged(false);
}

// ---- Keyboard

void SdlPlatform::installKeyboardHandler() {
    keys_ = KeyQueue{};
    keyboardInstalled_ = true;
}

void SdlPlatform::restoreKeyboardHandler() {
    keyboardInstalled_ = false;
}

void SdlPlatform::waitForInput() {
    // The caller has looked at the current byte: a byte already waiting is
    // its answer at once.
    if (keys_.deliverNow() || window_ == nullptr) {
        return;
    }
    // Looks now and then rather than in SDL_WaitEventTimeout: SDL 2.26 wakes
    // such a wait by sending an event to the window over a second connection
    // to the X server, which may reach the server after the window is gone
    // (a close or N while the question waits ends the program at once), and
    // the server's error then ends the process with status 1.
    for (int waited = 0; !pumpEvents() && waited < InputWaitMilliseconds;
         waited += InputLookMilliseconds) {
        SDL_Delay(InputLookMilliseconds);
    }
    presenter_.redrawIfLost(window_);
}

bool SdlPlatform::quitRequested() {
    return takeCloseRequest(closeRequests_);
}

bool SdlPlatform::followLookDue() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastFollowLook_ < FollowLookInterval) {
        return false;
    }
    lastFollowLook_ = now;
    return true;
}

// ---- Mouse

MouseReading SdlPlatform::readMouse() {
    lastMouse_.buttons = pollButtons(buttons_);
    if (window_ != nullptr && pointerSeen_) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        const FramePoint point = windowToFrame(fitLetterbox(width, height, shape_), pointerX_, pointerY_);
        lastMouse_.x = point.x;
        lastMouse_.y = point.y;
    }
    return lastMouse_;
}

} // namespace tervok
