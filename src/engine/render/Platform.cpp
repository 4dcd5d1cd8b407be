#include "engine/render/Platform.h"

#include <SDL2/SDL.h>

#include <chrono>

#include "engine/device/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

struct Platform::Impl {
  Engine& engine;
  PlatformOptions options;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

Platform::Platform(Engine& engine, PlatformOptions options) : impl_(std::make_unique<Impl>(Impl{engine, options})) {
  if (options.headless) return;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(std::string("SDL could not start: ") + SDL_GetError());
    return;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
  if (!impl_->window) {
    Log::Error(std::string("No window: ") + SDL_GetError());
    return;
  }
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
}

Platform::~Platform() {
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (!impl_->options.headless) SDL_Quit();
}

bool Platform::Windowed() const { return impl_->window != nullptr; }

bool Platform::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_QUIT) return false;
  if (impl_->renderer) {
    SDL_SetRenderDrawColor(impl_->renderer, 135, 206, 235, 255);
    SDL_RenderClear(impl_->renderer);
    SDL_RenderPresent(impl_->renderer);
  }
  return true;
}

float Platform::FrameDelta() {
  const auto now = std::chrono::steady_clock::now();
  const float dt = std::chrono::duration<float>(now - impl_->last).count();
  impl_->last = now;
  return dt;
}

bool Platform::SaveScreenshot(const std::string& /*path*/) { return false; }

}  // namespace engine
