/*
 * Times the drawing of one crowded scene in two ways. BusyScene builds it from index arithmetic,
 * so every run gets the same layout, and both benchmarks register and load it by name. The
 * software benchmark renders an unchanging scene again and again, while the windowed one pumps
 * events and advances the engine on each pass.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Platform.h"
#include "engine/render/Resources.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Scene;

// The scatter loop in BusyScene picks from this list with i % 8, so that number has to change with
// the count of entries.
const char* const kArt[] = {
    "Images/GameObjects/Character/img_character",     "Images/GameObjects/Clouds/img_cloud1",
    "Images/GameObjects/Clouds/img_cloud2",           "Images/GameObjects/Clouds/img_cloud3",
    "Images/GameObjects/Clouds/img_cloud4",           "Images/GameObjects/Effects/img_droplet",
    "Images/GameObjects/Slingshot/img_slingshotBody", "Images/GameObjects/Slingshot/img_platformBase",
};

void Sprite(Scene& s, const std::string& path, float x, float y, int order, float scale = 1.0f, float rotation = 0.0f) {
  GameObject& go = s.CreateObject(path);
  go.transform().SetPosition({x, y, 0});
  go.transform().SetLocalScale({scale, scale, 1});
  go.transform().SetRotation(rotation);
  go.AddComponent<engine::SpriteRenderer>(engine::Resources::LoadSprite(path)).sortingOrder = order;
}

// A busy frame of the game's kind at its camera sizing (15.36 units across): sky, two seas, six
// slingshots, clouds and effects (200 sprites), 12 rubber lines of 8 points, and 30 labels.
void BusyScene(Scene& s) {
  GameObject& cam = s.CreateObject("Camera");
  cam.transform().SetPosition({0, 3, -10});
  // Half the view's height: 1920 / 0.5625 / 250 is about 13.65, and times the 540:960 aspect that
  // gives 7.68 to each side, the 15.36 across.
  cam.AddComponent<engine::Camera>().orthographicSize = 1920.0f / (540.0f / 960.0f) / 250.0f;

  GameObject& sky = s.CreateObject("Sky");
  sky.transform().SetPosition({0, 3, 0});
  auto& skyArt =
      sky.AddComponent<engine::SpriteRenderer>(engine::Resources::LoadSprite("Images/GameObjects/Sky/img_sky"));
  // Slightly larger than the view of about 15.36 by 27.3 and centred on the camera, so no edge of
  // the sky shows.
  skyArt.drawSize = {16.0f, 28.0f};
  skyArt.sortingOrder = -10;
  Sprite(s, "Images/GameObjects/Sea/img_foregroundBackSea", 0, -8, -5);
  Sprite(s, "Images/GameObjects/Sea/img_foregroundFrontSea", 0, -10, 10);
  // Starts at 3 for the sky and two seas. The slingshots add 12 to make 15, and the next loop adds
  // the other 185.
  int sprites = 3;
  for (int i = 0; i < 6; ++i, sprites += 2) {
    const float x = -6.0f + 2.5f * i, y = -3.0f + (i % 3) * 2.0f;
    Sprite(s, "Images/GameObjects/Slingshot/img_platformPost", x, y - 10.5f, 0);
    Sprite(s, "Images/GameObjects/Slingshot/img_slingshotBody", x, y, 1);
  }
  for (int i = 0; sprites < 200; ++i, ++sprites) {
    // 37 shares no factor with 140, nor 53 with 240, so neither coordinate repeats early and the
    // sprites spread over the view. For i = 4, 148 % 140 = 8 gives x = -6.2.
    const float x = -7.0f + static_cast<float>((i * 37) % 140) / 10.0f;
    const float y = -9.0f + static_cast<float>((i * 53) % 240) / 10.0f;
    // Orders 2 to 5 keep these above the slingshots and below the front sea at 10. Only every
    // fourth sprite can be turned, which with eight pictures means entries 0 and 4 of kArt; i = 4
    // gets 15 * 4 = 60.
    Sprite(s, kArt[i % 8], x, y, 2 + i % 4, 0.6f + 0.1f * (i % 5), i % 4 == 0 ? 15.0f * (i % 7) : 0.0f);
  }
  for (int i = 0; i < 12; ++i) {
    GameObject& go = s.CreateObject("Rubber");
    go.transform().SetPosition({-6.0f + 1.2f * i, -1.0f + (i % 3) * 2.0f, 0});
    auto& line = go.AddComponent<engine::LineRenderer>();
    line.SetPositionCount(8);
    // A sagging parabola: 12.25 is 3.5 squared, so the ends k = 0 and 7 lie at y = 0 and the
    // middle points k = 3 and 4 at about -0.39.
    for (int k = 0; k < 8; ++k)
      line.SetPosition(k, {-0.9f + 0.257f * k, -0.4f * (1.0f - ((k - 3.5f) * (k - 3.5f)) / 12.25f), 0});
    line.startWidth = line.endWidth = 0.12f;
    line.material = engine::Resources::LoadMaterial("Images/GameObjects/Slingshot/Rubber/mat_slingshotRubber" +
                                                    std::to_string(i % 5));
    line.sortingOrder = 1;
  }
  GameObject& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  for (int i = 0; i < 30; ++i) {
    GameObject& go = s.CreateObject("Label", &canvas.transform());
    go.AddComponent<engine::RectTransform>().Place({0.5f, 1.0f}, {(i % 2) * 300.0f - 150.0f, -80.0f - 60.0f * i},
                                                   {500, 60});
    // The 30 strings all differ, such as "3702" for i = 3 and "Label 4" for i = 4, in five sizes
    // from 40 to 56.
    auto& text = go.AddComponent<engine::Text>(i % 3 == 0 ? std::to_string(i * 1234) : "Label " + std::to_string(i),
                                               40 + 4 * (i % 5));
    text.outline = i % 4 == 0;
  }
}

// One drawn frame at 540 x 960 through the software renderer, after the art and labels are cached.
void BM_DrawFrame540x960Software(benchmark::State& state) {
  engine::Engine engine({true, 1, 540, 960});
  engine.RegisterScene("Busy", BusyScene);
  engine.LoadScene("Busy");
  // Frame runs just once, outside the timed loop, so the loop measures drawing without any game
  // update.
  engine.Frame(1.0f / 60.0f);
  engine::SoftwareTarget target;
  target.Render(engine);
  for (auto _ : state) target.Render(engine);
  // A quarter of a 60 Hz frame, about 4.17 ms, reported beside the result for comparison; nothing
  // here enforces it.
  state.counters["budget_ms"] = 1000.0 / 60.0 * 0.25;
}
BENCHMARK(BM_DrawFrame540x960Software)->Unit(benchmark::kMillisecond);

// The same scene in a real window, frames paced by the display (skipped without one): for measuring
// the windowed program's memory.
void BM_WindowedFrame540x960(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as none. The check comes before the engine and window are made.
  if (!display || !*display) {
    state.SkipWithError("no display");
    return;
  }
  engine::Engine engine({false, 1, 540, 960});
  engine::PlatformOptions options;
  options.headless = false;
  options.mute = true;
  // Declared after the engine it refers to, so it is destroyed first.
  engine::Platform platform(engine, options);
  engine.RegisterScene("Busy", BusyScene);
  engine.LoadScene("Busy");
  for (auto _ : state) {
    platform.PumpEvents();
    engine.Frame(platform.FrameDelta());
  }
}
// A fixed count replaces the library's own choice; on a 60 Hz display 300 frames take about five
// seconds.
BENCHMARK(BM_WindowedFrame540x960)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
