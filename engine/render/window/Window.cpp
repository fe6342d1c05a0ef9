#include "engine/render/window/Window.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  std::unique_ptr<Window> window(new Window());
  window->frameCap_ = options.frameCap;
  window->width_ = options.width;
  window->height_ = options.height;
  if (options.mode == WindowMode::Headless) return window;
  if (!window->Open(options)) {
    Log::Warning("no OpenGL window: running without drawing");
    window->mode_ = WindowMode::Headless;
  }
  return window;
}

bool Window::Open(const WindowOptions& options) {
  if (options.mode == WindowMode::Offscreen) {
    // Keeps a driver the caller chose (EGL surfaceless setups set their own).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("SDL video could not start: {}", SDL_GetError());
    return false;
  }
  videoInitialised_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window gets only the finished 3D image and the HUD, neither tested against depth: the 3D
  // view has a depth buffer of its own. A window without one lets a software rasteriser copy the
  // image in by its fast path (see GlBackend::FinishFrame).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.mode == WindowMode::Offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    Log::Error("SDL window could not open: {}", SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error("OpenGL 3.3 core context could not be made: {}", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  mode_ = options.mode;
  fullscreen_ = options.fullscreen;
  vsyncActive_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  // Xvfb and llvmpipe report success for swap intervals they then ignore.
  const char* driver = SDL_GetCurrentVideoDriver();
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (options.mode == WindowMode::Offscreen || (renderer && std::strstr(renderer, "llvmpipe")))
    vsyncActive_ = false;
  RefreshSize();
  Log::Info("window {}x{} on '{}' with {} ({})", width_, height_, driver ? driver : "?",
            renderer ? renderer : "?", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  lastPresent_ = std::chrono::steady_clock::now();
  return true;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
  if (!window_) return;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (width_ <= 0 || height_ <= 0) SDL_GetWindowSize(window_, &width_, &height_);
}

void Window::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning("fullscreen switch failed: {}", SDL_GetError());
    return;
  }
  fullscreen_ = on;
  RefreshSize();
}

void Window::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void Window::PumpEvents() {
  if (!videoInitialised_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESIZED)
          RefreshSize();
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) &&
            !event.key.repeat)
          SetFullscreen(!fullscreen_);
        break;
      default:
        break;
    }
    if (listener_) listener_(event);
  }
}

void Window::Present() {
  if (mode_ == WindowMode::Headless) return;
  if (window_ && context_) SDL_GL_SwapWindow(window_);
  if (vsyncActive_ || frameCap_ <= 0) {
    lastPresent_ = std::chrono::steady_clock::now();
    return;
  }
  const auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(1.0 / frameCap_));
  const auto next = lastPresent_ + budget;
  const auto now = std::chrono::steady_clock::now();
  if (next > now) std::this_thread::sleep_until(next);
  // The schedule keeps its beat: a frame that ran a little late is made up by a quicker next one,
  // so that uneven frames still average the cap. One more than a frame late restarts it instead
  // of racing to catch up.
  lastPresent_ = now - next > budget ? now : next;
}

}  // namespace engine
