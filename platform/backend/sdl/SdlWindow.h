#pragma once
// The desktop window: a resizable portrait window with a fixed logical screen letterboxed
// into it, vsync, the GPU renderer (software when there is none), touches from fingers and
// the left mouse button, the game's keys (held as long as they are down), game controllers
// (SdlGamepads, plugged in at any time), and text from the keyboard while a field asks for it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/RenderSettings.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

namespace engine {

class SdlGamepads;

// How the window opens.
struct WindowSettings {
    int width = 540;  // window size in screen pixels
    int height = 960;
    int logicalWidth = 540;  // what the game lays out in
    int logicalHeight = 960;
    std::string title = "Nebula Drones";
    bool vsync = true;
    bool fullscreen = false;
    // SDL falls back to drivers that show nothing (offscreen, dummy) when the display is
    // gone; a game window refuses them, tests allow them.
    bool allowInvisible = false;
    FontSettings fonts;
};

// What the window tells the game besides input, in the order it happened.
enum class WindowEvent { Quit, FocusLost, FocusGained, EnterBackground, EnterForeground, TexturesReset };

// Events a test (or a scripted source) can push through the real event path.
enum class SimulatedEvent {
    FingerDown,  // x, y: 0..1 of the window
    FingerMove,
    FingerUp,
    MouseDown,  // x, y: window pixels; left button
    MouseMove,
    MouseUp,
    TouchMouseDown,  // a mouse press the system made from a touch (ignored)
    KeyEscape,
    KeyBack,
    KeyF11,
    KeyBackspace,
    KeyReturn,
    FocusLost,
    EnterBackground,
    FocusGained,
    EnterForeground,
    TargetsReset,
    Quit,
};

// One game window with its renderer and its event pump.
class SdlWindow {
public:
    // DISPLAY or WAYLAND_DISPLAY is set (opening may still fail); always on a phone.
    static bool displayConfigured();
    // Nothing (and the reason in error) when video or the window cannot start.
    static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Feeds this poll's touches, keys and typed text into input (positions: logical pixels,
    // origin bottom left) and returns the window events. F11 switches full screen here.
    // SDL's text input (the on-screen keyboard on a phone) follows input.textInputActive().
    std::vector<WindowEvent> pollEvents(Input& input);
    // Whether SDL's text input is on now.
    bool textInputOn() const;
    // Called at once, on the thread that opened the window, when the system says the app is
    // about to go to the background: on a phone SDL's event pump may hold the thread still
    // right after, before pollEvents hands that event out, and the app may be killed there.
    // The EnterBackground event still follows in pollEvents. Empty: nothing is called.
    void setBackgroundHandler(std::function<void()> handler);
    // Draws the list and presents it (waits for the vblank with vsync). With capture, the
    // whole window as drawn (bars included) is read back before presenting.
    void draw(const DrawList& list, const TextureStore* textures, PixelImage* capture = nullptr);
    // draw in two halves, for a loop that times the present itself.
    void render(const DrawList& list, const TextureStore* textures, PixelImage* capture = nullptr);
    void present();

    void setFullscreen(bool on);
    bool fullscreen() const;
    // Monotonic seconds, for the frame clock.
    double seconds() const;
    std::string rendererName() const;
    std::string videoDriver() const;
    bool software() const;
    // The refresh rate of the window's display in Hz; 0 when the system does not say.
    int refreshRate() const;
    // Whether the renderer took the vsync asked for (a software one may take it and still
    // return from a present at once).
    bool vsyncAsked() const;
    const DrawStats& stats() const;

    void simulate(SimulatedEvent event, float x = 0, float y = 0, long long finger = 1);
    // A key going down or up, by SDL's name for it ("Up", "W", "Keypad 1", "Return").
    void simulateKey(const std::string& sdlName, bool down);
    // The controllers the window reads (nothing when SDL's controller support did not start).
    const SdlGamepads* gamepads() const;
    // A text event as the keyboard sends it (SDL cuts it to 31 bytes).
    void simulateText(const std::string& utf8);

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
