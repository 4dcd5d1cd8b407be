/*
 * Paints scenes into an SDL surface in memory, which can then be saved as a PNG or read pixel by
 * pixel. Render first goes through Resize, which keeps the surface, the software renderer and the
 * painter as one set, rebuilt together when the size changes. SavePng, Width, Height and PixelAt
 * read the surface itself, so they depend on an earlier Render having succeeded.
 */
#include "engine/render/SoftwareTarget.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "engine/device/Log.h"
#include "engine/device/TerminalText.h"
#include "engine/loop/Engine.h"
#include "engine/render/ScenePainter.h"
#include "engine/store/AtomicWriter.h"

namespace engine {

SoftwareTarget::SoftwareTarget() = default;

SoftwareTarget::~SoftwareTarget() { Free(); }

// Takes the set down in reverse order of creation, since the renderer draws into the surface. The
// pointers are nulled so that a second call does nothing and Resize sees that it must build anew.
void SoftwareTarget::Free() {
  painter_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

bool SoftwareTarget::Resize(int width, int height) {
  // An unchanged size keeps the painter and with it the textures cached from earlier frames.
  if (surface_ && surface_->w == width && surface_->h == height) return true;
  Free();
  // Comes after Free, so an empty size also discards the last picture and Width and Height become
  // 0.
  if (width <= 0 || height <= 0) return false;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  // Covers both failures: without a surface the renderer was never made and is still null.
  if (!renderer_) {
    Log::Error(std::string("No software renderer: ") + SDL_GetError());
    Free();
    return false;
  }
  painter_ = std::make_unique<ScenePainter>(renderer_);
  return true;
}

bool SoftwareTarget::Render(Engine& engine) {
  if (!Resize(engine.ScreenWidth(), engine.ScreenHeight())) return false;
  painter_->Paint(engine.scene(), surface_->w, surface_->h);
  // SDL may queue draw calls; presenting carries them out, so the surface is complete when it is
  // read.
  SDL_RenderPresent(renderer_);
  return true;
}

namespace {

// An SDL stream that appends what is written to a string, so the PNG reaches its file through
// AtomicWriter rather than over the old one in place.
SDL_RWops* StringStream(std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  // Only a pointer is kept: the string must outlive the stream.
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    const auto* text = static_cast<std::string*>(self->hidden.unknown.data1);
    // Answers only the "where am I" query, a move by 0 from the current position, with the bytes
    // written so far; real seeks fail because the stream can only append.
    return offset == 0 && whence == RW_SEEK_CUR ? static_cast<Sint64>(text->size()) : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of items, not bytes; a smaller number would count as a failed write.
    return count;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

bool SoftwareTarget::SavePng(const std::string& path, std::string* why) const {
  const auto fail = [&](const std::string& problem) {
    Log::Error("Screenshot " + Printable(path, 300) + " could not be written: " + problem);
    if (why) *why = problem;
    return false;
  };
  if (!surface_) return fail("nothing was drawn");
  std::string png;
  SDL_RWops* stream = StringStream(png);
  // The final 1 makes SDL_image close the stream, so it is not freed here. The whole picture is
  // encoded in memory first, and an encoding failure leaves the file at `path` untouched.
  if (!stream || IMG_SavePNG_RW(surface_, stream, 1) != 0) return fail(IMG_GetError());
  if (auto failure = AtomicWriter::Write(path, png)) return fail(failure->text);
  return true;
}

int SoftwareTarget::Width() const { return surface_ ? surface_->w : 0; }
int SoftwareTarget::Height() const { return surface_ ? surface_->h : 0; }

Color SoftwareTarget::PixelAt(int x, int y) const {
  // Outside the picture, or with no picture at all, the answer is transparent black.
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  // The pitch is in bytes and may exceed four per pixel times the width, so rows are stepped in
  // bytes and only then read as 32-bit pixels.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
