#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <map>

#include "platform/backend/sdl/DrawListExecutor.h"
#include "platform/backend/sdl/SdlGamepads.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// The mouse takes a finger slot of its own, apart from every real finger.
constexpr SDL_FingerID kMouseFinger = -0x4d4f555345;

// On desktop Linux a GPU shows as a DRM device (or NVIDIA's own); without one, GL is Mesa's
// CPU rasteriser. Elsewhere a GPU is taken for granted.
bool gpuPresent() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("card", 0) == 0) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

// The GL_RENDERER string of the current GL context, or empty.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(0x1F01) : nullptr;  // GL_RENDERER
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's CPU rasterisers (llvmpipe, softpipe) stand in where there is no GPU.
bool glRasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return false;
    const std::string name = glRendererName();
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

// The game's key for a keyboard key; Key::Count for none. While a field takes text, letters,
// digits and space are typing, not game keys.
Key gameKey(SDL_Keycode sym, bool typing) {
    switch (sym) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_PAUSE:
            return Key::Pause;
        case SDLK_F11:
            return Key::F11;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_KP_1:
            return Key::Digit1;
        case SDLK_KP_2:
            return Key::Digit2;
        case SDLK_KP_3:
            return Key::Digit3;
        default:
            break;
    }
    if (typing) return Key::Count;
    switch (sym) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_p:
            return Key::Pause;
        case SDLK_w:
            return Key::Up;
        case SDLK_s:
            return Key::Down;
        case SDLK_a:
            return Key::Left;
        case SDLK_d:
            return Key::Right;
        case SDLK_1:
            return Key::Digit1;
        case SDLK_2:
            return Key::Digit2;
        case SDLK_3:
            return Key::Digit3;
        default:
            return Key::Count;
    }
}

}  // namespace

struct SdlWindow::Impl {
    WindowSettings settings;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DrawListExecutor> executor;
    bool videoStarted = false;
    bool software = false;
    bool fullscreen = false;
    bool mouseHeld = false;
    bool textInput = false;
    std::map<SDL_FingerID, int> fingers;  // system id -> the game's small finger id
    std::function<void()> backgroundHandler;
    SDL_threadID thread = 0;  // the one that opened the window and runs the game
    bool watching = false;

    std::map<SDL_Keycode, Key> heldKeys;  // keyboard keys down now, and the game key each holds
    std::unique_ptr<SdlGamepads> pads;

    ~Impl() {
        if (watching) SDL_DelEventWatch(&Impl::watch, this);
        pads.reset();
        executor.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Sees each event as it is queued. Only the game's own thread may run the handler: a
    // system thread that queues the event gets it later through pollEvents, as usual.
    static int SDLCALL watch(void* self, SDL_Event* e) {
        auto* m = static_cast<Impl*>(self);
        if (e->type == SDL_APP_WILLENTERBACKGROUND && m->backgroundHandler && SDL_ThreadID() == m->thread)
            m->backgroundHandler();
        return 1;
    }

    // Focus or the app went elsewhere: the releases of what is held now go there too.
    void letGo(Input& input) {
        input.cancelAll();
        input.releaseAll();
        fingers.clear();
        heldKeys.clear();
        mouseHeld = false;
        if (pads) pads->forgetHeld();
    }

    int fingerId(SDL_FingerID id, bool allocate) {
        if (auto it = fingers.find(id); it != fingers.end()) return it->second;
        if (!allocate) return -1;
        // The lowest free number, as phones number their touches.
        int free = 0;
        while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == free; })) ++free;
        fingers[id] = free;
        return free;
    }

    Vec2 clampToScreen(float x, float y) const {
        const float w = static_cast<float>(settings.logicalWidth), h = static_cast<float>(settings.logicalHeight);
        // Input wants y up from the bottom; SDL counts down from the top.
        return {std::clamp(x, 0.0f, w), std::clamp(h - y, 0.0f, h)};
    }

    // The renderer has already turned finger positions into 0..1 of the logical screen
    // (letterbox bars clamp to the edge), so only the scale and the y flip remain.
    Vec2 fingerPosition(const SDL_TouchFingerEvent& e) const {
        return clampToScreen(e.x * static_cast<float>(settings.logicalWidth - 1),
                             e.y * static_cast<float>(settings.logicalHeight - 1));
    }

    void updateTextScale() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
        const float sx = static_cast<float>(w) / static_cast<float>(settings.logicalWidth);
        const float sy = static_cast<float>(h) / static_cast<float>(settings.logicalHeight);
        executor->setTextScale(std::min(sx, sy));
    }
};

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() = default;

bool SdlWindow::displayConfigured() {
#ifdef __ANDROID__
    return true;  // a phone always has its screen; no display variable names it
#else
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
#endif
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A phone keeps the game upright: SDL would otherwise let a resizable window turn.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video does not start");
    impl->videoStarted = true;
    impl->thread = SDL_ThreadID();
    SDL_AddEventWatch(&Impl::watch, impl.get());
    impl->watching = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!settings.allowInvisible && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
        if (error) *error = "no display to show a window on (SDL chose the " + driver + " video driver)";
        return nullptr;
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    settings.width, settings.height, flags);
    if (!impl->window) return fail("the window cannot open");
    impl->fullscreen = settings.fullscreen;

    const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // The software renderer shows its frame through the window system's own surface; left to
    // itself SDL would start a GL driver (a software one where there is no GPU) only to copy it.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool softwareChosen = chosen && std::string(chosen) == "software";
    if (softwareChosen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!chosen && !gpuPresent()) {
        // Without a GPU, GL would only be a CPU rasteriser, and loading one costs some 50 MB.
        logInfo("No GPU device; drawing with SDL's software renderer");
    } else {
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    }
    if (impl->renderer && !chosen && glRasterisesInSoftware(impl->renderer)) {
        // GL on the CPU costs several times what SDL's own software renderer needs for our
        // quads; a renderer asked for by name is kept whatever it is.
        logInfo("The GL driver draws on the CPU (" + glRendererName() + "); drawing with SDL's software renderer");
        SDL_DestroyRenderer(impl->renderer);
        impl->renderer = nullptr;
        // A window that never had GL lets SDL unload the driver and give its memory back.
        SDL_DestroyWindow(impl->window);
        impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
        if (!impl->window) return fail("the window cannot open");
        SDL_SetError("the GL driver draws on the CPU");
    }
    if (!impl->renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (chosen || gpuPresent()) logInfo(std::string("No GPU renderer (") + SDL_GetError() + "); drawing in software");
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE | vsync);
        if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
        impl->software = true;
    }
    if (!impl->renderer) return fail("no renderer");
    SDL_RenderSetLogicalSize(impl->renderer, settings.logicalWidth, settings.logicalHeight);
    // SDL starts with text input on at the desktop; it stays off until a text field asks.
    SDL_StopTextInput();
    impl->executor =
        std::make_unique<DrawListExecutor>(impl->renderer, settings.logicalWidth, settings.logicalHeight, settings.fonts);
    impl->updateTextScale();
    impl->pads = std::make_unique<SdlGamepads>();
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

std::vector<WindowEvent> SdlWindow::pollEvents(Input& input) {
    Impl& m = *impl_;
    std::vector<WindowEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (m.pads && m.pads->handle(e, input)) continue;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                out.push_back(WindowEvent::Quit);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                m.letGo(input);
                out.push_back(WindowEvent::EnterBackground);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                out.push_back(WindowEvent::EnterForeground);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                m.executor->dropTextures();
                out.push_back(WindowEvent::TexturesReset);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    m.letGo(input);
                    out.push_back(WindowEvent::FocusLost);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    out.push_back(WindowEvent::FocusGained);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    m.updateTextScale();
                }
                break;
            case SDL_KEYDOWN: {
                // The system's own repeats are not presses: the UI repeats held arrows itself.
                if (e.key.repeat || m.heldKeys.count(e.key.keysym.sym)) break;
                const Key key = gameKey(e.key.keysym.sym, m.textInput);
                if (key == Key::Count) break;
                m.heldKeys[e.key.keysym.sym] = key;
                input.holdKey(key);
                if (key == Key::F11) setFullscreen(!m.fullscreen);
                break;
            }
            case SDL_KEYUP:
                // Released whatever typing did since: a key held before a field took the keyboard.
                if (auto it = m.heldKeys.find(e.key.keysym.sym); it != m.heldKeys.end()) {
                    input.releaseKey(it->second);
                    m.heldKeys.erase(it);
                }
                break;
            case SDL_TEXTINPUT:
                if (m.textInput) input.typeText(e.text.text);
                break;
            // A synthesised mouse event from a touch would count the tap twice.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                m.mouseHeld = true;
                input.fingerDown(m.fingerId(kMouseFinger, true),
                                 m.clampToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !m.mouseHeld) break;
                input.fingerMove(m.fingerId(kMouseFinger, true),
                                 m.clampToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m.mouseHeld) break;
                m.mouseHeld = false;
                input.fingerUp(m.fingerId(kMouseFinger, true),
                               m.clampToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                m.fingers.erase(kMouseFinger);
                break;
            case SDL_FINGERDOWN:
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                input.fingerDown(m.fingerId(e.tfinger.fingerId, true), m.fingerPosition(e.tfinger));
                break;
            case SDL_FINGERMOTION: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                const int id = m.fingerId(e.tfinger.fingerId, false);
                if (id >= 0) input.fingerMove(id, m.fingerPosition(e.tfinger));
                break;
            }
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                const int id = m.fingerId(e.tfinger.fingerId, false);
                if (id >= 0) input.fingerUp(id, m.fingerPosition(e.tfinger));
                m.fingers.erase(e.tfinger.fingerId);
                break;
            }
            default: break;
        }
    }
    // A field focused or left during the last frame turns the keyboard on or off.
    if (input.textInputActive() != m.textInput) {
        m.textInput = input.textInputActive();
        if (m.textInput) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    return out;
}

void SdlWindow::setBackgroundHandler(std::function<void()> handler) { impl_->backgroundHandler = std::move(handler); }

bool SdlWindow::textInputOn() const { return impl_->textInput && SDL_IsTextInputActive() == SDL_TRUE; }

void SdlWindow::draw(const DrawList& list, const TextureStore* textures, PixelImage* capture) {
    render(list, textures, capture);
    present();
}

void SdlWindow::present() { SDL_RenderPresent(impl_->renderer); }

void SdlWindow::render(const DrawList& list, const TextureStore* textures, PixelImage* capture) {
    Impl& m = *impl_;
    m.executor->execute(list, textures);
    if (capture) {
        // Without the logical size the read covers the whole output, bars included.
        SDL_RenderSetLogicalSize(m.renderer, 0, 0);
        SDL_RenderSetViewport(m.renderer, nullptr);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m.renderer, &w, &h);
        capture->width = w;
        capture->height = h;
        capture->rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
        if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, capture->rgba.data(), w * 4) != 0) {
            logWarning(std::string("The window cannot be read back: ") + SDL_GetError());
            *capture = PixelImage{};
        }
        SDL_RenderSetLogicalSize(m.renderer, m.settings.logicalWidth, m.settings.logicalHeight);
    }
}

void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarning(std::string("Full screen cannot be switched: ") + SDL_GetError());
        return;
    }
    impl_->fullscreen = on;
    impl_->updateTextScale();
}

bool SdlWindow::fullscreen() const { return impl_->fullscreen; }

double SdlWindow::seconds() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "unknown";
    return info.name;
}

std::string SdlWindow::videoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "none";
}

bool SdlWindow::software() const { return impl_->software; }

int SdlWindow::refreshRate() const {
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

bool SdlWindow::vsyncAsked() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(impl_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}
const DrawStats& SdlWindow::stats() const { return impl_->executor->stats(); }

void SdlWindow::simulate(SimulatedEvent event, float x, float y, long long finger) {
    SDL_Event e;
    SDL_zero(e);
    const Uint32 windowId = SDL_GetWindowID(impl_->window);
    auto fingerEvent = [&](Uint32 type) {
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        e.tfinger.windowID = windowId;
    };
    auto mouseButton = [&](Uint32 type, Uint32 which) {
        e.type = type;
        e.button.windowID = windowId;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    };
    auto key = [&](SDL_Keycode sym) {
        e.type = SDL_KEYDOWN;
        e.key.windowID = windowId;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = sym;
    };
    switch (event) {
        case SimulatedEvent::FingerDown: fingerEvent(SDL_FINGERDOWN); break;
        case SimulatedEvent::FingerMove: fingerEvent(SDL_FINGERMOTION); break;
        case SimulatedEvent::FingerUp: fingerEvent(SDL_FINGERUP); break;
        case SimulatedEvent::MouseDown: mouseButton(SDL_MOUSEBUTTONDOWN, 0); break;
        case SimulatedEvent::MouseUp: mouseButton(SDL_MOUSEBUTTONUP, 0); break;
        case SimulatedEvent::TouchMouseDown: mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID); break;
        case SimulatedEvent::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = windowId;
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = static_cast<Sint32>(x);
            e.motion.y = static_cast<Sint32>(y);
            break;
        case SimulatedEvent::KeyEscape: key(SDLK_ESCAPE); break;
        case SimulatedEvent::KeyBack: key(SDLK_AC_BACK); break;
        case SimulatedEvent::KeyF11: key(SDLK_F11); break;
        case SimulatedEvent::KeyBackspace: key(SDLK_BACKSPACE); break;
        case SimulatedEvent::KeyReturn: key(SDLK_RETURN); break;
        case SimulatedEvent::FocusLost:
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = windowId;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            break;
        case SimulatedEvent::EnterBackground: e.type = SDL_APP_WILLENTERBACKGROUND; break;
        case SimulatedEvent::FocusGained:
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = windowId;
            e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case SimulatedEvent::EnterForeground: e.type = SDL_APP_DIDENTERFOREGROUND; break;
        case SimulatedEvent::TargetsReset: e.type = SDL_RENDER_TARGETS_RESET; break;
        case SimulatedEvent::Quit: e.type = SDL_QUIT; break;
    }
    SDL_PushEvent(&e);
    if (e.type == SDL_KEYDOWN) {
        // A key event is a whole press: down, then up.
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
}

void SdlWindow::simulateKey(const std::string& sdlName, bool down) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(impl_->window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDL_GetKeyFromName(sdlName.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
}

const SdlGamepads* SdlWindow::gamepads() const {
    return impl_->pads && impl_->pads->ready() ? impl_->pads.get() : nullptr;
}

void SdlWindow::simulateText(const std::string& utf8) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(impl_->window);
    SDL_strlcpy(e.text.text, utf8.c_str(), sizeof e.text.text);
    SDL_PushEvent(&e);
}

}  // namespace engine
