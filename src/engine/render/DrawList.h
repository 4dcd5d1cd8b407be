#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a painter sent to its renderer in one frame, call by call: for checking what reaches the
// renderer, and for replaying the same frame in a program that draws it with plain SDL calls.
// Textures are named by their address in that renderer; colours are the texture's modulation (copies)
// or the draw colour (clears and fills), 0 to 255.
struct DrawList {
  struct Vertex {
    float x, y;
    std::array<std::uint8_t, 4> colour;
    float u, v;
  };
  struct Call {
    enum class Kind { Clear, Copy, Fill, Geometry } kind;
    const void* texture = nullptr;
    bool wholeSource = true;
    std::array<int, 4> source{};    // x, y, w, h in the texture, when not the whole of it
    std::array<float, 4> target{};  // x, y, w, h on the renderer (copies and fills)
    double angle = 0.0;             // degrees clockwise, about `centre` (relative to the target)
    std::array<float, 2> centre{};
    int flip = 0;  // SDL_RendererFlip bits
    std::array<std::uint8_t, 4> colour{};
    int blend = 0;                 // SDL_BlendMode
    std::vector<Vertex> vertices;  // geometry
    std::vector<int> indices;
  };
  std::vector<Call> calls;
  void Clear() { calls.clear(); }
};

}  // namespace engine
