// tolvane_measure: the game's side of the instruction counts that bench/run.sh --instructions takes
// with callgrind (counting only inside MeasuredWork), and the captures its peers in bench/peers replay.
//
//   tolvane_measure draw N [F]        frame F (1500 by default) of the bot's play (seed 1) drawn N times,
//                                     software 540x960
//   tolvane_measure paint N           the bot's first N frames, each drawn (software 540x960): the peak
//                                     resident memory, and a hash of every frame's pixels, which is the same
//                                     for two builds that draw every frame alike
//   tolvane_measure headless N        N frames of the bot playing headless from a first launch
//   tolvane_measure physics N         N fixed steps of the benchmarks' game world, settled in its rubber
//   tolvane_measure live N [F]        N live frames of the bot's play from frame F (1200 by default), each
//                                     played and then drawn (only the drawing is counted, the frames before
//                                     F drawn uncounted), software 540x960
//   tolvane_measure capture-draw DIR [F]  that frame's draw list as sent without culling, mirrored textures
//                                     or composed labels (DIR/list.txt), every texture it uses (DIR/<id>.png)
//                                     and the art file, size and raster size each texture of art was made
//                                     from (DIR/sources.txt), and what each label texture shows
//                                     (DIR/labels.txt)
//   tolvane_measure capture-live DIR [F]  the same for 600 live frames from frame F (1200 by default), each
//                                     frame's list after a line "frame", the frames before drawn unrecorded
//                                     (the rasters they made listed as kept in DIR/sources.txt), and a
//                                     hash of each recorded frame's picture (DIR/hashes.txt)
//   tolvane_measure capture-world F   the game world's Box2D bodies, fixtures and joints, as a text file

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "GameWorld.h"
#include "app/Bot.h"
#include "app/TemporaryFolder.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/render/DrawList.h"
#include "engine/render/PlainCopy.h"
#include "engine/render/Platform.h"
#include "engine/render/RasterCache.h"
#include "engine/render/ScenePainter.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/TextCache.h"
#include "engine/store/KeyValueStore.h"
#include "scene/SceneRegistry.h"

// Everything callgrind counts happens in here.
extern "C" __attribute__((noinline)) void MeasuredWork(const std::function<void()>& work, int times) {
  for (int i = 0; i < times; ++i) work();
}

namespace {
// Runs the measured work and prints its wall-clock time per item.
void Measure(const std::function<void()>& work, int times) {
  const auto start = std::chrono::steady_clock::now();
  MeasuredWork(work, times);
  const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
  std::printf("ns per item %.0f\n", spent.count() / times);
}
}  // namespace

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kDrawnFrame = 1500;
// The live frames measured: 600 frames of play from frame 1200.
constexpr int kLiveFirst = 1200;
constexpr int kLiveFrames = 600;

// The real scene, headless on a fixed clock with a memory-only store, played by the bot.
struct Game {
  engine::KeyValueStore store;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::Platform> platform;
  app::Bot bot{1};

  Game() {
    engine::KeyValueStore::SetDefault(&store);
    engine = std::make_unique<engine::Engine>(engine::EngineOptions{true, 1, kWidth, kHeight});
    engine->clock().SetFixed(1.8e9);
    platform = std::make_unique<engine::Platform>(*engine, engine::PlatformOptions{true, true, false, kWidth, kHeight});
    scene::RegisterScenes(*engine);
    engine->LoadScene(scene::kMainSceneName);
  }
  ~Game() {
    platform.reset();
    engine.reset();
    engine::KeyValueStore::SetDefault(nullptr);
  }
  void Play(int frames) {
    for (int i = 0; i < frames; ++i) {
      bot.Act(*engine);
      engine->Frame(kFrame);
      engine->clock().Advance(kFrame);
    }
  }
};

// A texture's pixels as the renderer holds them, read back through a target texture.
bool SaveTexture(SDL_Renderer* renderer, SDL_Texture* texture, const std::string& file) {
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  SDL_Surface* pixels = engine::PlainCopy::ReadBack(renderer, texture, w, h);
  const bool ok = pixels && IMG_SavePNG(pixels, file.c_str()) == 0;
  if (pixels) SDL_FreeSurface(pixels);
  return ok;
}

// The calls of one frame, textures named by their ids.
void WriteCalls(std::ostream& out, const engine::DrawList& list, const std::map<const void*, int>& ids) {
  for (const auto& c : list.calls) {
    const int id = c.texture ? ids.at(c.texture) : -1;
    const auto& k = c.colour;
    switch (c.kind) {
      case engine::DrawList::Call::Kind::Clear:
        out << "clear " << +k[0] << " " << +k[1] << " " << +k[2] << " " << +k[3] << " " << c.blend << "\n";
        break;
      case engine::DrawList::Call::Kind::Fill:
        out << "fill " << +k[0] << " " << +k[1] << " " << +k[2] << " " << +k[3] << " " << c.blend;
        for (float v : c.target) out << " " << v;
        out << "\n";
        break;
      case engine::DrawList::Call::Kind::Copy:
        out << "copy " << id << " " << c.wholeSource;
        for (int v : c.source) out << " " << v;
        for (float v : c.target) out << " " << v;
        out << " " << c.angle << " " << c.centre[0] << " " << c.centre[1] << " " << c.flip;
        out << " " << +k[0] << " " << +k[1] << " " << +k[2] << " " << +k[3] << " " << c.blend << "\n";
        break;
      case engine::DrawList::Call::Kind::Geometry:
        out << "geometry " << id << " " << c.blend << " " << c.vertices.size() << " " << c.indices.size();
        for (const auto& v : c.vertices)
          out << " " << v.x << " " << v.y << " " << +v.colour[0] << " " << +v.colour[1] << " " << +v.colour[2] << " "
              << +v.colour[3] << " " << v.u << " " << v.v;
        for (int i : c.indices) out << " " << i;
        out << "\n";
        break;
    }
  }
}

// A label's line in DIR/labels.txt: how the text cache rendered the texture with this id, when it did.
void WriteLabel(std::ostream& out, const engine::TextCache& texts, const SDL_Texture* texture, int id) {
  const auto label = texts.OriginOf(texture);
  if (!label) return;
  int w = 0, h = 0;
  SDL_QueryTexture(const_cast<SDL_Texture*>(texture), nullptr, nullptr, &w, &h);
  const auto& l = label->layout;
  out << "label " << id << " " << w << " " << h << " " << label->outline << " " << label->scaled << " " << l.pixelSize
      << " " << l.wrapWidth << " " << static_cast<int>(l.align) << " " << std::lround(l.lineSpacing * 100.0f) << " "
      << l.outline << " " << l.text.size() << "\n"
      << l.text << "\n";
}

// FNV-1a over a picture's pixels, as 16 hex digits.
std::string FrameHash(const SDL_Surface& surface) {
  std::uint64_t hash = 14695981039346656037ull;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
    for (int x = 0; x < surface.w * 4; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// An art texture's line in DIR/sources.txt: the art file it was made from, its size and the size of the
// raster it was stretched from, when the texture cache made it.
void WriteArt(std::ostream& out, const engine::TextureCache& textures, const SDL_Texture* texture, int id) {
  if (const auto origin = textures.OriginOf(texture))
    out << "art " << id << " " << origin->width << " " << origin->height << " " << origin->rasterWidth << " "
        << origin->rasterHeight << " " << origin->file << "\n";
}

int CaptureDraw(const std::string& dir, int frame) {
  Game game;
  game.Play(frame);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) return 1;
  int status = 0;
  {
    engine::ScenePainter painter(renderer);
    painter.Paint(game.engine->scene(), kWidth, kHeight);  // art and labels made before the recorded frame
    engine::DrawList list;
    painter.cullOffView = painter.bakeFlips = painter.fillRows = painter.composeLabels = false;
    painter.record = &list;
    painter.Paint(game.engine->scene(), kWidth, kHeight);
    std::map<const void*, int> ids;
    for (const auto& c : list.calls)
      if (c.texture && !ids.contains(c.texture)) ids.emplace(c.texture, static_cast<int>(ids.size()));
    std::ofstream out(dir + "/list.txt");
    out.precision(17);  // every number as drawn: a turned draw's angle to the last digit
    out << "size " << kWidth << " " << kHeight << "\n";
    WriteCalls(out, list, ids);
    // Where each texture of art came from, for a program that makes them itself.
    std::ofstream sources(dir + "/sources.txt");
    for (const auto& [texture, id] : ids)
      WriteArt(sources, painter.Textures(), static_cast<const SDL_Texture*>(texture), id);
    // And the labels, for a program that renders its own.
    std::ofstream labels(dir + "/labels.txt");
    labels << "font " << engine::TextCache::FontFile() << "\n";
    for (const auto& [texture, id] : ids)
      WriteLabel(labels, painter.Texts(), static_cast<const SDL_Texture*>(texture), id);
    for (const auto& [texture, id] : ids)
      if (!SaveTexture(renderer, const_cast<SDL_Texture*>(static_cast<const SDL_Texture*>(texture)),
                       dir + "/" + std::to_string(id) + ".png")) {
        std::fprintf(stderr, "tolvane_measure: texture %d could not be saved: %s\n", id, SDL_GetError());
        status = 1;
      }
    if (IMG_SavePNG(surface, (dir + "/frame.png").c_str()) != 0) status = 1;
    std::printf("%zu calls, %zu textures\n", list.calls.size(), ids.size());
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return status;
}

// Frames first .. first + count of the bot's play as the game draws them live (culled, art and labels made
// as they are first needed): each frame's draw list, its textures named by their pixels (a texture freed
// and another made at its address are told apart), and every distinct texture once. The frames before
// are drawn too, as the game draws them, unrecorded: the rasters made meanwhile are written as kept, the
// art a plain program that drew those frames would hold when the recorded ones begin.
int CaptureLive(const std::string& dir, int first, int count) {
  Game game;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) return 1;
  int status = 0;
  {
    engine::ScenePainter painter(renderer);
    std::set<std::tuple<std::string, int, int>> rasters;
    painter.Textures().onRasterise = [&](const std::string& file, int w, int h) { rasters.emplace(file, w, h); };
    for (int frame = 0; frame < first; ++frame) {
      game.Play(1);
      painter.Paint(game.engine->scene(), kWidth, kHeight);
      SDL_RenderPresent(renderer);
    }
    painter.Textures().onRasterise = nullptr;
    // Where each texture of art came from, for a peer that rasterises its own.
    std::ofstream sources(dir + "/sources.txt");
    for (const auto& [file, w, h] : rasters) sources << "kept " << w << " " << h << " " << file << "\n";
    painter.cullOffView = painter.bakeFlips = painter.fillRows = painter.composeLabels = false;
    engine::DrawList list;
    painter.record = &list;
    std::map<std::string, int> byPixels;
    std::ofstream out(dir + "/list.txt");
    out.precision(17);  // every number as drawn: a turned draw's angle to the last digit
    out << "size " << kWidth << " " << kHeight << "\n";
    // The labels among the textures, as the text cache rendered them, for a peer that renders its own.
    std::ofstream labels(dir + "/labels.txt");
    labels << "font " << engine::TextCache::FontFile() << "\n";
    // Each frame's picture, for checking a replay frame by frame.
    std::ofstream hashes(dir + "/hashes.txt");
    for (int frame = 0; frame < count && status == 0; ++frame) {
      game.Play(1);
      list.Clear();
      painter.Paint(game.engine->scene(), kWidth, kHeight);
      SDL_RenderPresent(renderer);
      hashes << FrameHash(*surface) << "\n";
      std::map<const void*, int> ids;
      for (const auto& c : list.calls) {
        if (!c.texture || ids.contains(c.texture)) continue;
        auto* texture = const_cast<SDL_Texture*>(static_cast<const SDL_Texture*>(c.texture));
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        SDL_Surface* pixels = engine::PlainCopy::ReadBack(renderer, texture, w, h);
        if (!pixels) {
          status = 1;
          break;
        }
        std::string key = std::to_string(w) + "x" + std::to_string(h) + ":";
        for (int y = 0; y < h; ++y)
          key.append(static_cast<const char*>(pixels->pixels) + y * pixels->pitch, static_cast<std::size_t>(w) * 4);
        auto [at, fresh] = byPixels.emplace(std::move(key), static_cast<int>(byPixels.size()));
        if (fresh && IMG_SavePNG(pixels, (dir + "/" + std::to_string(at->second) + ".png").c_str()) != 0) status = 1;
        if (fresh) WriteLabel(labels, painter.Texts(), texture, at->second);
        if (fresh) WriteArt(sources, painter.Textures(), texture, at->second);
        SDL_FreeSurface(pixels);
        ids.emplace(c.texture, at->second);
      }
      out << "frame\n";
      WriteCalls(out, list, ids);
    }
    if (IMG_SavePNG(surface, (dir + "/frame.png").c_str()) != 0) status = 1;  // the last frame
    std::printf("%d frames, %zu textures\n", count, byPixels.size());
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return status;
}

int Paint(int frames) {
  Game game;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) return 1;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the pixels of every frame
  {
    engine::ScenePainter painter(renderer);
    for (int i = 0; i < frames; ++i) {
      game.Play(1);
      painter.Paint(game.engine->scene(), kWidth, kHeight);
      SDL_RenderPresent(renderer);
      for (int y = 0; y < kHeight; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < kWidth * 4; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
      }
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  std::ifstream status("/proc/self/status");
  std::string key, peak = "?";
  while (status >> key)
    if (key == "VmHWM:") status >> peak;
  std::printf("peak resident %s KB, frames hash %016llx\n", peak.c_str(), static_cast<unsigned long long>(hash));
  return 0;
}

// The world of PhysicsBench, settled, with its physics world.
struct World {
  engine::Engine engine;
  engine::PhysicsWorld& physics = engine.AddSubsystem<engine::PhysicsWorld>();
  World() {
    engine.RegisterScene("Bench", bench::BuildGameWorld);
    engine.LoadScene("Bench");
    for (int i = 0; i < 200; ++i) engine.Frame(0.02f);
  }
};

const engine::Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<const engine::Collider2D*>(f->GetUserData().pointer);
}

const b2Body* BodyOf(engine::PhysicsWorld::Impl& impl, const engine::Rigidbody2D& rb) {
  for (b2Body* b = impl.world.GetBodyList(); b; b = b->GetNext())
    if (b->GetUserData().pointer == reinterpret_cast<std::uintptr_t>(&rb)) return b;
  return nullptr;
}

// A fixture's place in the order the capture writes them: bodies in list order, each body's fixtures in
// its list order.
int FixtureIndex(const b2World& world, const b2Fixture* wanted) {
  int i = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext(), ++i)
      if (f == wanted) return i;
  return -1;
}

// One line per body (in the world's list order), then its fixtures, then the joints: enough for a
// plain Box2D program to build the same world.
int CaptureWorld(const std::string& file) {
  World w;
  b2World& world = w.physics.impl().world;
  std::ofstream out(file);
  out.precision(9);
  out << "gravity " << world.GetGravity().x << " " << world.GetGravity().y << "\n";
  std::map<const b2Body*, int> index;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) index.emplace(b, static_cast<int>(index.size()));
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    b2MassData mass;
    b->GetMassData(&mass);
    out << "body " << index.at(b) << " " << static_cast<int>(b->GetType()) << " " << b->GetPosition().x << " "
        << b->GetPosition().y << " " << b->GetAngle() << " " << b->GetLinearVelocity().x << " "
        << b->GetLinearVelocity().y << " " << b->GetAngularVelocity() << " " << b->GetLinearDamping() << " "
        << b->GetAngularDamping() << " " << b->GetGravityScale() << " " << b->IsFixedRotation() << " " << b->IsAwake()
        << " " << b->IsSleepingAllowed() << " " << mass.mass << " " << mass.center.x << " " << mass.center.y << " "
        << mass.I << "\n";
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      out << "fixture " << index.at(b) << " " << f->GetDensity() << " " << f->GetFriction() << " "
          << f->GetRestitution() << " " << f->IsSensor();
      if (f->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(f->GetShape());
        out << " circle " << circle->m_radius << " " << circle->m_p.x << " " << circle->m_p.y;
      } else if (f->GetType() == b2Shape::e_polygon) {
        const auto* polygon = static_cast<const b2PolygonShape*>(f->GetShape());
        out << " polygon " << polygon->m_radius << " " << polygon->m_count;
        for (int i = 0; i < polygon->m_count; ++i)
          out << " " << polygon->m_vertices[i].x << " " << polygon->m_vertices[i].y;
      }
      out << "\n";
    }
  }
  // The glue a plain program needs too: the frozen axes, the fluids with the bodies in them now, and
  // which body is the character.
  auto* impl = &w.physics.impl();
  for (const engine::Rigidbody2D* rb : impl->bodies) {
    const std::uint32_t c = rb->Constraints();
    const b2Body* b = BodyOf(*impl, *rb);
    if (!b) continue;
    if (c & (engine::FreezePositionX | engine::FreezePositionY))
      out << "freeze " << index.at(b) << " " << ((c & engine::FreezePositionX) != 0) << " "
          << ((c & engine::FreezePositionY) != 0) << "\n";
    if (rb->gameObject().CompareTag("Player")) out << "character " << index.at(b) << "\n";
  }
  for (const engine::BuoyancyEffector2D* e : impl->effectors) {
    int trigger = -1;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (f->IsSensor() && &ColliderOf(f)->gameObject() == &e->gameObject()) trigger = FixtureIndex(world, f);
    out << "fluid " << trigger << " " << e->SurfaceY() << " " << e->density << " " << e->linearDrag << " "
        << e->angularDrag << " " << e->dragOnlyWhenSinking << " " << e->dryDrag << " " << e->dryDragBelowSpeed;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      const auto* rb = reinterpret_cast<const engine::Rigidbody2D*>(b->GetUserData().pointer);
      if (b->GetType() == b2_dynamicBody && rb &&
          (e->affectedTag.empty() || rb->gameObject().CompareTag(e->affectedTag)))
        out << " " << index.at(b);
    }
    out << "\n";
    for (const auto& p : impl->touching.Pairs()) {
      if (!p.trigger) continue;
      const engine::Collider2D* other = &p.a->gameObject() == &e->gameObject()   ? p.b
                                        : &p.b->gameObject() == &e->gameObject() ? p.a
                                                                                 : nullptr;
      const engine::Rigidbody2D* rb = other ? other->AttachedRigidbody() : nullptr;
      if (rb && (e->affectedTag.empty() || rb->gameObject().CompareTag(e->affectedTag)))
        if (const b2Body* b = BodyOf(*impl, *rb)) out << "inside " << trigger << " " << index.at(b) << "\n";
    }
  }
  for (b2Joint* j = world.GetJointList(); j; j = j->GetNext()) {
    if (j->GetType() != e_distanceJoint) continue;
    auto* d = static_cast<b2DistanceJoint*>(j);
    out << "distance " << index.at(d->GetBodyA()) << " " << index.at(d->GetBodyB()) << " " << d->GetLocalAnchorA().x
        << " " << d->GetLocalAnchorA().y << " " << d->GetLocalAnchorB().x << " " << d->GetLocalAnchorB().y << " "
        << d->GetLength() << " " << d->GetMinLength() << " " << d->GetMaxLength() << " " << d->GetStiffness() << " "
        << d->GetDamping() << " " << d->GetCollideConnected() << "\n";
  }
  return 0;
}

int Count(const char* text) { return std::max(1, std::atoi(text)); }

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (argc != 3 &&
      !(argc == 4 && (what == "draw" || what == "live" || what == "capture-live" || what == "capture-draw"))) {
    std::fprintf(stderr,
                 "usage: %s draw|live N [FRAME], or paint|headless|physics N, or capture-draw|capture-live "
                 "DIR [FRAME], or capture-world FILE\n",
                 argv[0]);
    return 2;
  }
  if (what == "capture-draw") return CaptureDraw(argv[2], argc == 4 ? Count(argv[3]) : kDrawnFrame);
  if (what == "capture-world") return CaptureWorld(argv[2]);
  if (what == "draw") {
    Game game;
    game.Play(argc == 4 ? Count(argv[3]) : kDrawnFrame);
    engine::SoftwareTarget target;
    target.Render(*game.engine);  // art and labels made once, before the count
    Measure([&] { target.Render(*game.engine); }, Count(argv[2]));
    return 0;
  }
  if (what == "paint") return Paint(Count(argv[2]));
  if (what == "capture-live") return CaptureLive(argv[2], argc == 4 ? Count(argv[3]) : kLiveFirst, kLiveFrames);
  if (what == "live") {
    // Only the drawing is counted: the play between frames happens outside MeasuredWork. Every frame
    // before is drawn too, uncounted, as a live run would have drawn it, keeping its rasters on disk as a
    // windowed run does.
    app::TemporaryFolder rasters("measure-rasters");
    engine::RasterCache::SetFolder(rasters.Path());
    Game game;
    engine::SoftwareTarget target;
    for (int i = argc == 4 ? Count(argv[3]) : kLiveFirst; i > 0; --i) {
      game.Play(1);
      target.Render(*game.engine);
    }
    const int frames = Count(argv[2]);
    const std::uint64_t before = target.Painter() ? target.Painter()->Textures().Rasterisations() : 0;
    std::chrono::duration<double, std::nano> spent{};
    for (int i = 0; i < frames; ++i) {
      game.Play(1);
      const auto start = std::chrono::steady_clock::now();
      MeasuredWork([&] { target.Render(*game.engine); }, 1);
      spent += std::chrono::steady_clock::now() - start;
    }
    std::printf("ns per item %.0f\n", spent.count() / frames);
    std::printf("rasterisations %llu\n",
                static_cast<unsigned long long>(target.Painter()->Textures().Rasterisations() - before));
    return 0;
  }
  if (what == "headless") {
    Game game;
    Measure([&] { game.Play(1); }, Count(argv[2]));
    return 0;
  }
  if (what == "physics") {
    World w;
    Measure([&] { w.physics.FixedStep(0.02f); }, Count(argv[2]));
    // Where the character ends up, for checking that the physics peer steps the same world.
    if (const engine::GameObject* character = w.engine.scene().Find("Character"))
      std::printf("character y %.4f\n", character->transform().Position().y);
    return 0;
  }
  std::fprintf(stderr, "%s: unknown measurement %s\n", argv[0], argv[1]);
  return 2;
}
