// Every page in every window shape, from a small phone to ultra-wide: the real scene at nine window
// sizes, each page shown with full contents, and the rules of a sound layout checked on the widget dump.
// A failure names the window size, the page, the widget and the rule it broke.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/WidgetDump.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/menus/ConsolePages.h"
#include "game/play/CoachingHint.h"
#include "game/play/ReleaseCue.h"
#include "game/presentation/GameAnimation.h"
#include "game/presentation/PlaySign.h"
#include "game/scoring/ScoreManager.h"

namespace {

using app::WidgetDump;
using Rect = WidgetDump::Rect;
using Widget = WidgetDump::Widget;

struct WindowSize {
  int width, height;
};

std::string Name(const WindowSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
void PrintTo(const WindowSize& s, std::ostream* out) { *out << Name(s); }

std::string Describe(const Rect& r) {
  std::ostringstream out;
  out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
  return out.str();
}

// Rounding of text to whole pixels and of rectangles to fractions of one is not a fault.
constexpr float kSlack = 1.0f;
// Reference pixels between a card and whatever stands beside it.
constexpr float kCardMargin = 16.0f;
// Reference pixels between a focus ring and the words beside it.
constexpr float kRingRoom = 8.0f;

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

// A widget drawn on another is its child: a caption on its button, a label on its card, a badge on its
// button. Any other two widgets must stay apart.
bool Contains(const Widget& parent, const Widget& child) { return child.path.rfind(parent.path + "/", 0) == 0; }

class PagesLayout : public testing_support::GameFixture, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    BootWindow(GetParam().width, GetParam().height);
    // A player far along: records, coins, levels and a running boost fill every page.
    for (const auto& [field, value] : {std::pair{"HighScore", 1234},
                                       {"BestCombo", 56},
                                       {"BestPerfect", 78},
                                       {"MostCombo", 901},
                                       {"MostPerfect", 234},
                                       {"MostSkipped", 567},
                                       {"Coins", 1234567},
                                       {"Level_Jump", 3},
                                       {"Level_Move", 5},
                                       {"Level_Dura", 1}})
      Game().data->SetInt(field, value);
    // The banner loads within a few seconds; everything is checked against it.
    ASSERT_TRUE(StepUntil([this] { return WidgetDump::Banner(Engine()).has_value(); }, 1200)) << "no banner";
  }

  void Show(const std::string& page) {
    Game().page->ShowPage(page);
    Step();
  }

  // Checks the visible page and notes every broken rule.
  void Check(const std::string& page, const std::string& state = "") {
    const std::string where = Name(GetParam()) + " " + page + (state.empty() ? "" : " (" + state + ")") + ": ";
    if (VisiblePage() != page) {
      problems_.push_back(where + "the page showing is " + VisiblePage());
      return;
    }
    const Rect window{0.0f, 0.0f, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    const std::optional<Rect> banner = WidgetDump::Banner(Engine());
    std::vector<Widget> widgets;
    for (Widget& w : WidgetDump::Collect(Engine()))
      if (w.page == page) widgets.push_back(std::move(w));
    if (widgets.empty()) problems_.push_back(where + "no widget shows");
    for (const Widget& w : widgets) {
      const std::string what = w.kind + " " + w.path + " ";
      if (w.kind == "button" && !Inside(w.rect, window))
        problems_.push_back(where + what + "is not fully inside the window: " + Describe(w.rect));
      if (!Inside(w.drawn, window))
        problems_.push_back(where + what + "is cut by the window's edge: " + Describe(w.drawn));
      if (w.kind == "text" && !Inside(w.drawn, w.rect))
        problems_.push_back(where + what + "'" + w.text + "' does not fit its rectangle " + Describe(w.rect) +
                            ": its text takes " + Describe(w.drawn));
      if (banner && w.kind != "image" && Overlap(w.kind == "button" ? w.rect : w.drawn, *banner))
        problems_.push_back(where + what + "sits under the banner strip " + Describe(*banner));
    }
    // A card's edge needs room around it: whatever is not on a card stands a margin clear of it.
    const float margin = kCardMargin * std::min(window.w / 1080.0f, window.h / 1920.0f);
    for (const Widget& card : widgets) {
      if (card.path.size() < 5 || card.path.compare(card.path.size() - 5, 5, "/Card") != 0) continue;
      const Rect around{card.drawn.x - margin, card.drawn.y - margin, card.drawn.w + 2 * margin,
                        card.drawn.h + 2 * margin};
      for (const Widget& w : widgets)
        if (!Contains(card, w) && &w != &card && Overlap(w.drawn, around))
          problems_.push_back(where + w.kind + " " + w.path + " " + Describe(w.drawn) + " is not clear of " +
                              card.path + " " + Describe(card.drawn));
    }
    // The focus ring drawn around a button leaves room to the words beside it.
    const float ring =
        (engine::FocusNavigator::kRingReach + kRingRoom) * std::min(window.w / 1080.0f, window.h / 1920.0f);
    for (const Widget& button : widgets) {
      if (button.kind != "button") continue;
      const Rect around{button.rect.x - ring, button.rect.y - ring, button.rect.w + 2 * ring, button.rect.h + 2 * ring};
      for (const Widget& w : widgets)
        if (w.kind == "text" && !Contains(button, w) && !Contains(w, button) && Overlap(w.drawn, around))
          problems_.push_back(where + w.kind + " " + w.path + " " + Describe(w.drawn) +
                              " is too close to the focus ring of " + button.path + " " + Describe(button.rect));
    }
    for (std::size_t i = 0; i < widgets.size(); ++i)
      for (std::size_t j = i + 1; j < widgets.size(); ++j) {
        const Widget& a = widgets[i];
        const Widget& b = widgets[j];
        if (Contains(a, b) || Contains(b, a) || !Overlap(a.drawn, b.drawn)) continue;
        problems_.push_back(where + a.kind + " " + a.path + " " + Describe(a.drawn) + " overlaps " + b.kind + " " +
                            b.path + " " + Describe(b.drawn));
      }
  }

  std::vector<std::string> problems_;
};

TEST_P(PagesLayout, EveryPageKeepsItsWidgetsInsideTheWindowApartAndClearOfTheBanner) {
  Show("Home");
  Check("Home");
  Show("Statistics");
  Check("Statistics");
  Show("Settings");
  Check("Settings");
  // Muted with the key: the settings page says so beside its switches.
  engine::AudioSystem::Current()->SetMuted(true);
  Step();
  Check("Settings", "muted");
  EXPECT_TRUE(Object("txt_MutedNote")->GetComponent<engine::Text>()->Enabled());
  engine::AudioSystem::Current()->SetMuted(false);
  Show("Upgrades");
  Check("Upgrades");

  // A first launch: PLAY starts the tutorial, whose first panel waits for the finger.
  Show("Home");
  ASSERT_TRUE(Click("btn_HomePlay"));
  ASSERT_TRUE(StepUntil([this] { return Visible(Game().nme_InstStep1); }, 600));
  Check("GamePlay", "tutorial");
  Game().page->ShowPage("Home");
  Game().data->SetInt("isTutorOn", 0);
  Game().anime->HideAllTutorials();

  // Play with a score, the boost running and every landing comment showing at once.
  Game().data->SetInt("AdisCharUpg", 1);
  Show("GamePlay");
  Game().lbl_Score->SetText("1234");
  for (engine::Text* t : {Game().lbl_CommSkipped, Game().lbl_CommPerfect, Game().lbl_CommCombo}) {
    t->SetText("Perfect x12!");
    t->color.a = 1.0f;
  }
  for (engine::Text* t : {Game().lbl_CommSkippedDesc, Game().lbl_CommPerfectDesc, Game().lbl_CommComboDesc}) {
    t->SetText("+1.25 multiplier");
    t->color.a = 1.0f;
  }
  // The coaching's signs beside the character resting in its slingshot, each with its longest words.
  Game().trans_Character->SetPosition(Game().currentStage->Position() + engine::Vector3{0.0f, 0.5f, 0.0f});
  for (const auto& [sign, words] : {std::pair{"txt_ReleaseSign", game::ReleaseCue::kFellShort},
                                    {"txt_CoachingHint", game::CoachingHint::kHint},
                                    {"txt_RubberWear",
                                     "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF"
                                     "\u25CF\u25CF\u25CF\u25CF\nWorn out: slide now!"}})
    Object(sign)->GetComponent<game::PlaySign>()->Show(words, *Game().trans_Character);
  Step();
  Check("GamePlay", "playing");
  ASSERT_TRUE(Click(Game().nme_btnPause));
  Check("Pause");

  Show("Continue");
  Check("Continue");

  // The end of a long game with a new best and the boost offer.
  game::ScoreManager& score = *Game().score;
  score.score = 4321;
  score.TotalCombo = 123;
  score.TotalPerfect = 456;
  score.TotalSkipped = 78;
  score.TotalMultiplier = 12.5f;
  score.ComputeEarned();
  score.ShowPointsEarned();
  Game().go_GameOverNewBest->SetActive(true);
  Game().go_AdsCharUpgrade->SetActive(true);
  Show("GameOver");
  Check("GameOver");

  std::string report;
  for (const std::string& p : problems_) report += "\n  " + p;
  EXPECT_TRUE(problems_.empty()) << problems_.size() << " layout problems:" << report;
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, PagesLayout,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{1080, 1920}, WindowSize{720, 1280},
                                           WindowSize{1920, 1080}, WindowSize{1366, 768}, WindowSize{2560, 1080},
                                           WindowSize{800, 600}, WindowSize{3440, 1440}, WindowSize{360, 640}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) { return Name(info.param); });

}  // namespace
