#include "engine/render/Platform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <filesystem>
#include <thread>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/device/Device.h"
#include "engine/device/Log.h"
#include "engine/input/Gamepads.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/CameraSystem.h"
#include "engine/render/KeyNames.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Resources.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/SystemWindow.h"
#include "engine/render/WindowControls.h"
#include "engine/store/FileReader.h"
#include "engine/ui/UiSystem.h"

// The page's side (web/page.js).
#ifdef __EMSCRIPTEN__
EM_JS(int, PageFullscreenNow, (), { return document.fullscreenElement ? 1 : 0; });
EM_JS(void, SetPageFullscreenNow, (int on), { Module.tolvaneSetFullscreen(on != 0); });
#endif

namespace engine {

namespace {

constexpr SDL_FingerID kNoFinger = -1;
#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

// In the browser the page enters and leaves full screen (page.js): it may do so only around a tap, and
// it remembers the choice for the next visit.
bool PageFullscreen() {
#ifdef __EMSCRIPTEN__
  return PageFullscreenNow() != 0;
#else
  return false;
#endif
}

void SetPageFullscreen([[maybe_unused]] bool on) {
#ifdef __EMSCRIPTEN__
  SetPageFullscreenNow(on ? 1 : 0);
#endif
}

bool HasGpu() {
  if (kBrowser) return true;  // WebGL, if the browser has it; without it the renderer falls back to software
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/dri", ec) && !std::filesystem::is_empty("/dev/dri", ec)) return true;
  return std::filesystem::exists("/dev/nvidia0", ec);
}

// Without a GPU, SDL's "accelerated" renderers run on Mesa's CPU rasteriser: no faster than SDL's own
// software renderer here, and loading it costs about 90 MB. SDL would even load it to probe whether
// to present the software renderer's frames through OpenGL. The user's own SDL_RENDER_DRIVER and
// SDL_FRAMEBUFFER_ACCELERATION settings still win.
void PreferSoftwareRendering() {
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// Pictures come and go in blocks of up to a few MB. glibc serves a block from the heap once a block that
// size was freed (it raises its mmap threshold as it goes), and a heap gives memory back only from its
// top, so the memory of freed pictures would stay with the process. A fixed threshold keeps every such
// block in a mapping of its own, returned to the system when freed.
void KeepBigBlocksApart() {
#if defined(__GLIBC__)
  constexpr int kBigBlock = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kBigBlock);
#endif
}

// Window managers scale the icon down for task bars and switchers; 128 px stays sharp in both.
constexpr int kIconPixels = 128;

void SetWindowIcon(SDL_Window* window, const std::string& art) {
  if (art.empty()) return;
  const std::string file = Resources::Locate(art, ".svg");
  const FileReader::Result read = FileReader::Read(file, FileReader::kAssetCap);
  SDL_RWops* rw = read.outcome == FileReader::Outcome::Read
                      ? SDL_RWFromConstMem(read.text.data(), static_cast<int>(read.text.size()))
                      : nullptr;
  SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!icon) {
    Log::Error("No window icon from " + art + ": " + IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

WindowFit::Area UsableArea(int display) {
  SDL_Rect r{};
  if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0) return {};
  return {r.x, r.y, r.w, r.h};
}

// The display a remembered window stood on: the one holding its centre, else the first.
int DisplayOf(const WindowFit::Area& place) {
  const SDL_Point centre{place.x + place.width / 2, place.y + place.height / 2};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) return i;
  }
  return 0;
}

}  // namespace

struct Platform::Impl {
  Engine& engine;
  PlatformOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  InputSystem* input = nullptr;
  RenderSystem* render = nullptr;
  std::unique_ptr<SoftwareTarget> shot;
  SDL_FingerID finger = kNoFinger;
  std::chrono::duration<double> minFrame{0.0};  // pacing where presenting does not wait for the display
  std::unique_ptr<Gamepads> gamepads;
  bool pointerSeen = false;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  std::optional<WindowFit::Area> windowed;
  // Where a remembered window's inside must come back to, until the window manager has placed it: some
  // take the position asked for as their frame's.
  std::optional<WindowFit::Area> placing;
  int placingPumps = 0;
  bool fullscreenDue = false;
  // Full screen that the system did not give: a borderless window over the display instead.
  int unfitPumps = 0;
  bool ownFullscreen = false;

  bool OpenWindow();
  void OpenGamepads();
  WindowFit::Area FirstPlace() const;
  void NoteWindowedPlace();
  void CheckFullscreen();
  void SetOwnFullscreen(bool on);
  void SyncScreenSize();
  Vector2 FromWindow(int x, int y) const;
  Vector2 FromTouch(float x, float y) const;
  void Handle(const SDL_Event& e, Platform& platform);
};

bool Platform::Impl::OpenWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL could not start: ") + SDL_GetError());
    return false;
  }
  if (!HasGpu()) PreferSoftwareRendering();
  // Full screen comes once the window stands where it belongs, so that leaving it finds that place.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  fullscreenDue = options.fullscreen;
  const WindowFit::Area place = FirstPlace();
  window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
  if (options.place) placing = place;
  if (!window) {
    Log::Error(std::string("No window: ") + SDL_GetError());
    return false;
  }
  SetWindowIcon(window, options.icon);
  if (HasGpu()) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    PreferSoftwareRendering();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    Log::Error(std::string("No renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  Log::Info(std::string("Renderer: ") + info.name);
  if ((info.flags & SDL_RENDERER_SOFTWARE) || !(info.flags & SDL_RENDERER_PRESENTVSYNC)) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    const int hz = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    minFrame = std::chrono::duration<double>(1.0 / hz);
  }
  return true;
}

// Pads go with the window: controllers already plugged in arrive as device events, like those plugged
// in later.
void Platform::Impl::OpenGamepads() {
  if (!window) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Error(std::string("No game controllers: ") + SDL_GetError());
    return;
  }
  gamepads = std::make_unique<Gamepads>(*input);
}

WindowFit::Area Platform::Impl::FirstPlace() const {
  if (options.place) return WindowFit::Kept(*options.place, UsableArea(DisplayOf(*options.place)));
  const WindowFit::Area usable = UsableArea(0);
  // A page's canvas takes the size the page gives it.
  if (kBrowser || !options.fitToDisplay || usable.width <= 0 || usable.height <= 0)
    return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
  return WindowFit::Centred(options.width, options.height, usable);
}

void Platform::Impl::NoteWindowedPlace() {
  const Uint32 flags = SDL_GetWindowFlags(window);
  if (ownFullscreen || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) return;
  WindowFit::Area place;
  SDL_GetWindowPosition(window, &place.x, &place.y);
  SDL_GetWindowSize(window, &place.width, &place.height);
  if (placing) {
    // Once the window has its size back (a window manager that keeps another is given half a second),
    // asking for the place once more puts it right: later moves are taken as the inside's.
    if ((place.width != placing->width || place.height != placing->height) && ++placingPumps < 30) return;
    placingPumps = 0;
    const bool off = place.x != placing->x || place.y != placing->y;
    if (off) SDL_SetWindowPosition(window, placing->x, placing->y);
    placing.reset();
    if (off) return;
  }
  if (place.width > 0 && place.height > 0) windowed = place;
  if (fullscreenDue) {
    fullscreenDue = false;
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

void Platform::Impl::CheckFullscreen() {
  if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) {
    unfitPumps = 0;
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const auto real = SystemWindow::Size(window);
  // A window manager takes a few frames to give the full screen; half a second is more than enough.
  if (!real || (real->first == w && real->second == h) || ++unfitPumps < 30) return;
  Log::Info("Full screen was not given: covering the display with a borderless window");
  SDL_SetWindowFullscreen(window, 0);
  SetOwnFullscreen(true);
}

void Platform::Impl::SetOwnFullscreen(bool on) {
  ownFullscreen = on;
  unfitPumps = 0;
  SDL_SetWindowBordered(window, on ? SDL_FALSE : SDL_TRUE);
  if (on) {
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    return;
  }
  const WindowFit::Area back = windowed ? *windowed : FirstPlace();
  SDL_SetWindowSize(window, back.width, back.height);
  SDL_SetWindowPosition(window, back.x, back.y);
}

void Platform::Impl::SyncScreenSize() {
  int w = 0, h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
  engine.SetScreenSize(w, h);
  int points = 0, ignored = 0;
  SDL_GetWindowSize(window, &points, &ignored);
  if (points > 0) engine.SetPixelsPerPoint(static_cast<float>(w) / static_cast<float>(points));
}

// Window points (origin top left) to drawable pixels (origin bottom left); they differ on high-DPI screens.
Vector2 Platform::Impl::FromWindow(int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  const float sx = static_cast<float>(engine.ScreenWidth()) / static_cast<float>(ww > 0 ? ww : 1);
  const float sy = static_cast<float>(engine.ScreenHeight()) / static_cast<float>(wh > 0 ? wh : 1);
  return {static_cast<float>(x) * sx, static_cast<float>(engine.ScreenHeight()) - static_cast<float>(y) * sy};
}

Vector2 Platform::Impl::FromTouch(float x, float y) const {
  return {x * static_cast<float>(engine.ScreenWidth()), (1.0f - y) * static_cast<float>(engine.ScreenHeight())};
}

void Platform::Impl::Handle(const SDL_Event& e, Platform& platform) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; the finger events below stand for them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input->PointerDown(FromWindow(e.button.x, e.button.y));
      else
        input->PointerUp(FromWindow(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // The first report comes when the window opens under a mouse that has not moved.
      if (std::exchange(pointerSeen, true))
        input->PointerMove(FromWindow(e.motion.x, e.motion.y));
      else
        input->PointerFound(FromWindow(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
      if (finger != kNoFinger) break;
      finger = e.tfinger.fingerId;
      input->PointerDown(FromTouch(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.fingerId != finger) break;
      input->PointerMove(FromTouch(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (e.tfinger.fingerId != finger) break;
      finger = kNoFinger;
      input->PointerUp(FromTouch(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      const std::string name = KeyNames::FromSdl(e.key.keysym.sym);
      if (name.empty()) break;
      input->KeyDown(name);
      if (name == "F11") platform.ToggleFullscreen();
      break;
    }
    case SDL_KEYUP: {
      const std::string name = KeyNames::FromSdl(e.key.keysym.sym);
      if (!name.empty()) input->KeyUp(name);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreenSize();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine::Device::SetFocus(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        engine::Device::SetFocus(false);
        if (platform.onFocusLost) platform.onFocusLost();
      }
      break;
    default:
      if (gamepads) gamepads->Handle(e);
      break;
  }
}

Platform::Platform(Engine& engine, PlatformOptions options) : impl_(std::make_unique<Impl>(Impl{engine, options})) {
  KeepBigBlocksApart();
  if (!options.headless && !impl_->OpenWindow()) {
    if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    impl_->renderer = nullptr;
    impl_->window = nullptr;
  }
  impl_->SyncScreenSize();
  engine.AddSubsystem<PhysicsWorld>();
  impl_->input = &engine.AddSubsystem<InputSystem>();
  impl_->OpenGamepads();
  engine.AddSubsystem<UiSystem>();
  engine.AddSubsystem<CameraSystem>();
  engine.AddSubsystem<AudioSystem>(!options.headless && !options.mute);
  impl_->render = &engine.AddSubsystem<RenderSystem>(impl_->renderer);
  engine.AddSubsystem<WindowControls>(*this);
}

Platform::~Platform() {
  // Textures go before their renderers; the subsystems themselves live as long as the engine.
  if (impl_->render) impl_->render->DropRenderer();
  impl_->shot.reset();
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->gamepads) {
    impl_->gamepads.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  if (!impl_->options.headless) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Platform::Windowed() const { return impl_->window != nullptr; }

bool Platform::PumpEvents() {
  if (!impl_->window) return true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) return false;
    impl_->Handle(e, *this);
  }
  // Resizes, full screen and moves between screens of different pixel density do not all announce
  // themselves the same way on every system: the drawable size is simply read every frame.
  impl_->CheckFullscreen();
  impl_->SyncScreenSize();
  impl_->NoteWindowedPlace();
  return true;
}

float Platform::FrameDelta() {
  // The browser calls each frame at its display's pace, and its page must never block.
  if (impl_->window && impl_->minFrame.count() > 0.0 && !kBrowser) {
    const auto due = impl_->last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(impl_->minFrame);
    std::this_thread::sleep_until(due);
  }
  const auto now = std::chrono::steady_clock::now();
  const float dt = std::chrono::duration<float>(now - impl_->last).count();
  impl_->last = now;
  return dt;
}

void Platform::ToggleFullscreen() {
  if (!impl_->window) return;
  if (kBrowser) return SetPageFullscreen(!PageFullscreen());
  if (std::exchange(impl_->fullscreenDue, false)) return;  // not yet in full screen: it stays out
  if (impl_->ownFullscreen) {
    impl_->SetOwnFullscreen(false);
    impl_->SyncScreenSize();
    return;
  }
  const bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full) impl_->placing = impl_->windowed ? *impl_->windowed : impl_->FirstPlace();
  impl_->SyncScreenSize();
}

bool Platform::Fullscreen() const {
  if (kBrowser) return impl_->window && PageFullscreen();
  return impl_->window && (impl_->fullscreenDue || impl_->ownFullscreen ||
                           (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0);
}

std::optional<WindowFit::Area> Platform::WindowedPlace() const {
  if (!impl_->window) return std::nullopt;
  if (!impl_->windowed) return impl_->FirstPlace();
  return impl_->windowed;
}

bool Platform::SaveScreenshot(const std::string& path, std::string* why) {
  if (!impl_->shot) impl_->shot = std::make_unique<SoftwareTarget>();
  if (!impl_->shot->Render(impl_->engine)) {
    if (why) *why = "the frame could not be drawn";
    return false;
  }
  return impl_->shot->SavePng(path, why);
}

}  // namespace engine
