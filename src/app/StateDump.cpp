/*
 * Builds a JSON snapshot of a running game and can write it to a file. StateDumpText gathers it
 * from the engine, the scene's GameData and the RunStats it is given; WriteStateDump saves that
 * same text. Where something is not there, its member stays with an empty value or null, so a
 * reader finds the same top-level members in every dump. The camera and the focus ring come from
 * the current Camera and UiSystem, not through the engine argument.
 */
#include "app/StateDump.h"

#include <nlohmann/json.hpp>

#include "app/RunStats.h"
#include "app/VisiblePage.h"
#include "app/WidgetDump.h"
#include "engine/loop/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/store/AtomicWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/PageNames.h"
#include "game/persistence/GameData.h"
#include "game/persistence/SavedData.h"

namespace app {

std::string VisiblePageName(engine::Engine& engine) {
  return VisiblePage::Among(engine.scene().FindPath(game::PageNames::RootPath()));
}

// The message over the pages while it shows, else "".
std::string VisibleNotice(engine::Engine& engine) {
  // A hidden panel above the label hides the notice too, hence the check up the hierarchy and not
  // of the label alone.
  engine::GameObject* label = engine.scene().FindPath("Canvas/Notice/NoticePanel/txt_Notice");
  if (!label || !label->ActiveInHierarchy()) return "";
  const auto* text = label->GetComponent<engine::Text>();
  return text ? text->GetText() : "";
}

namespace {

// The window, the game's screen in it, and the camera's orthographic size: what the world looks like.
nlohmann::ordered_json ViewJson(engine::Engine& engine) {
  const engine::Engine::Area screen = engine.ScreenArea();
  const engine::Camera* camera = engine::Camera::Main();
  // nlohmann reads a list of pairs that each begin with a string as an object, so these nested
  // braces give named members. Without a main camera, cameraSize is null.
  return {{"window", {{"w", engine.ScreenWidth()}, {"h", engine.ScreenHeight()}}},
          {"screen", {{"x", screen.x}, {"y", screen.y}, {"w", screen.width}, {"h", screen.height}}},
          {"cameraSize", camera ? nlohmann::ordered_json(camera->orthographicSize) : nlohmann::ordered_json()}};
}

}  // namespace

std::string StateDumpText(engine::Engine& engine, const RunStats& stats, int inputErrors) {
  nlohmann::ordered_json out;
  // Made an object at the start, so that a scene without GameData gives {} and not null.
  nlohmann::ordered_json saved = nlohmann::ordered_json::object();
  if (auto* data = engine.scene().FindObjectOfType<game::GameData>())
    for (std::string_view field : game::SavedData::FieldNames())
      saved[std::string(field)] = data->GetInt(std::string(field));
  out["saved"] = saved;
  out["page"] = VisiblePageName(engine);
  out["timeScale"] = engine.time().timeScale;
  out["score"] = stats.score;
  out["inputErrors"] = inputErrors;
  out["notice"] = VisibleNotice(engine);
  // The button the focus ring is drawn around, or null while no ring shows.
  const engine::UiSystem* ui = engine::UiSystem::Current();
  const engine::Button* ring = ui ? ui->Focus().RingTarget() : nullptr;
  out["focusRing"] = ring ? nlohmann::ordered_json(ring->gameObject().Name()) : nlohmann::ordered_json();
  // simSeconds is the engine's scaled time and so depends on timeScale; the other figures come
  // from stats.
  out["run"] = {{"frames", stats.frames},         {"simSeconds", engine.time().scaledTime},
                {"games", stats.games},           {"landings", stats.landings},
                {"bestScore", stats.bestScore},   {"maxDistance", stats.maxDistance},
                {"farthest", stats.farthest},     {"maxHorizontal", stats.maxHorizontal},
                {"playFrames", stats.playFrames}, {"framedFrames", stats.framedFrames}};
  out["widgets"] = WidgetDump::ToJson(WidgetDump::Collect(engine));
  out["banner"] = WidgetDump::ToJson(WidgetDump::Banner(engine));
  out["view"] = ViewJson(engine);
  return out.dump(2) + "\n";
}

std::string WriteStateDump(const std::string& path, engine::Engine& engine, const RunStats& stats, int inputErrors) {
  const auto failure = engine::AtomicWriter::Write(path, StateDumpText(engine, stats, inputErrors));
  return failure ? failure->text : "";
}

}  // namespace app
