#pragma once
// The game window and its OpenGL 3.3 core context (SDL2 + libepoxy).
//
// Modes: Windowed (a normal resizable window), Offscreen (the same GL path without a display, for
// SDL_VIDEODRIVER=offscreen and CI screenshots) and Headless (no window and no GL: the renderer
// falls back to its null backend). Events are pumped by the renderer once a frame before input;
// every SDL event is handed to the listener so that the input layer sees keys, mouse and pads.
#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class WindowMode { Windowed, Offscreen, Headless };

struct WindowOptions {
  std::string title = "Bus Racer";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  WindowMode mode = WindowMode::Windowed;
  // Frames per second the loop is held to when the driver gives no vsync; 0 = uncapped.
  int frameCap = 60;
  bool vsync = true;
};

class Window {
 public:
  // A window per the options; Headless (or a failure, logged) gives a window without GL.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool hasGl() const { return context_ != nullptr; }
  WindowMode mode() const { return mode_; }
  // Size of the drawable in pixels (differs from the window size on high-DPI screens).
  int width() const { return width_; }
  int height() const { return height_; }
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  void SetTitle(const std::string& title);

  // Reads every pending event: close requests, resizes, Alt+Enter; the listener sees them all.
  void PumpEvents();
  void SetEventListener(std::function<void(const SDL_Event&)> listener) {
    listener_ = std::move(listener);
  }
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // Shows the frame, then sleeps out the rest of the frame budget when vsync is not holding us.
  void Present();
  int frameCap() const { return frameCap_; }
  void set_frameCap(int fps) { frameCap_ = fps; }
  bool vsyncActive() const { return vsyncActive_; }
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  bool Open(const WindowOptions& options);
  void RefreshSize();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  WindowMode mode_ = WindowMode::Headless;
  int width_ = 0;
  int height_ = 0;
  bool fullscreen_ = false;
  bool quitRequested_ = false;
  bool vsyncActive_ = false;
  bool videoInitialised_ = false;
  int frameCap_ = 60;
  std::chrono::steady_clock::time_point lastPresent_{};
  std::function<void(const SDL_Event&)> listener_;
};

}  // namespace engine
