#include "scene/PagesBuilder.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/render/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Notice.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextTable.h"
#include "game/ads/VideoOffer.h"
#include "game/core/ButtonNames.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/core/PageNames.h"
#include "game/menus/CoinBalance.h"
#include "game/play/CoachingHint.h"
#include "game/play/ReleaseCue.h"
#include "game/play/RubberWearSign.h"
#include "game/presentation/Anim_OfferTimer.h"
#include "game/presentation/Anim_Refusal.h"
#include "game/presentation/Anim_TapToPlay.h"
#include "game/presentation/BoostIndicator.h"
#include "game/presentation/MuteSign.h"
#include "game/presentation/PlaySign.h"
#include "scene/FullscreenSwitch.h"
#include "scene/SceneKit.h"

namespace scene {

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using game::ButtonNames;
using game::PageNames;
namespace pal = palette;

constexpr const char* kUi = "Images/UI/Etc/";
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kBottom{0.5f, 0.0f};
// Reference pixels between the centres of stacked buttons: 44 CSS pixels (a finger) on a phone held
// in landscape, where 1920 reference pixels fill a height of about 390.
constexpr float kRowPitch = 220.0f;

std::string Ui(const char* name) { return std::string(kUi) + name; }

// The controls beyond the mouse and touch, on the settings page: keys and pad buttons on the left,
// what they do on the right, line for line.
constexpr const char* kControlKeys =
    "Space, Return\nLeft, Right (A, D)\nDown\nEscape\nArrows, Tab\nM\nF11\nPad A\nStick, d-pad\nStart, B";
constexpr const char* kControlActions =
    "hold, let go to launch\naim\na straight jump\npause, back\npick a button\nmute, sound back\nfull screen\n"
    "hold, let go to launch\naim, pick a button\npause, back";

// The object is named by PageNames::ObjectName rather than by the bare page name. BindPlayArea in
// the main scene finds the play area by a path through such a name, so a change of naming breaks
// that lookup.
Transform& Page(Scene& s, Transform& pages, const std::string& name) {
  return FullScreen(s, PageNames::ObjectName(name), &pages).transform();
}

// A label drawn over the world reads over sky, clouds and sea alike: a solid dark rim and a shadow.
void OverTheWorld(engine::Text& label) {
  label.outline = true;
  label.outlineColor = pal::kInk;
  label.shadow = true;
}

// An opaque card behind a page's content.
Transform& Card(Scene& s, Transform& page, Vector2 position, Vector2 size) {
  engine::Image& card = ImageWidget(s, "Card", &page, {kCentre, position, size}, Ui("img_panelPlain"), pal::kPanel);
  // Without this the sprite would keep its own proportions instead of filling the size asked for,
  // which differs from page to page.
  card.preserveAspect = false;
  card.raycastTarget = false;
  // Content is parented to the returned transform, so its anchors and offsets count from the
  // card's edges, not the page's, and it moves along when the card is moved.
  return card.transform();
}

// The text is a child of the plate, so y, measured from the parent's top edge to the plate's
// centre, moves both together.
void Title(Scene& s, Transform& parent, const std::string& text, float y) {
  engine::Image& plate = ImageWidget(s, "TitlePlate", &parent, {kTop, {0, y}, {900, 260}}, Ui("img_title"));
  plate.raycastTarget = false;
  Label(s, "TitleText", &plate.transform(), {kCentre, {0, 6}, {860, 200}}, text, 112).outline = true;
}

// The position counts from the parent's upper right corner. At {-10, -10} the centre lies 10
// inside both edges, and as half the badge is 42, it sticks out by 32 on each of them. The home
// and game over pages both place one, so the tag belongs to more than one object.
void Badge(Scene& s, Transform& parent, Vector2 position) {
  engine::Image& badge =
      ImageWidget(s, "img_UpgradeBadge", &parent, {{1.0f, 1.0f}, position, {84, 84}}, Ui("img_badge"));
  badge.raycastTarget = false;
  badge.gameObject().SetTag(Names().nme_TagUpgradeNotificaiont);
}

void CoinIcon(Scene& s, Transform& parent, Vector2 anchor, Vector2 position, float size) {
  ImageWidget(s, "img_Coin", &parent, {anchor, position, {size, size}}, Ui("img_coin")).raycastTarget = false;
}

// The boost's plate: its icon, a caption where one is given, and the time left on the right.
GameObject& BoostPlate(Scene& s, const std::string& name, Transform& parent, Place place,
                       const std::string& countdownName, const std::string& caption = "") {
  GameObject& plate = Widget(s, name, &parent, place);
  engine::Image& back =
      plate.AddComponent<engine::Image>(engine::Resources::LoadSprite(Ui("img_buttonPlain")), pal::kInk);
  back.raycastTarget = false;
  // The icon scales with the plate's height: a plate 120 high gets an icon of 96, whose centre
  // stands 48 + 12 = 60 from the left edge, leaving a gap of 12.
  const float icon = place.size.y * 0.8f;
  ImageWidget(s, "img_BoostIcon", &plate.transform(), {{0, 0.5f}, {icon * 0.5f + 12, 0}, {icon, icon}}, Ui("img_boost"))
      .raycastTarget = false;
  if (!caption.empty()) {
    // The width is what remains beside the icon and the countdown: a plate of 820 x 140 has an
    // icon of 112 and leaves 820 - 224 - 160 = 436. A plate of 320 x 100 would leave 320 - 160 -
    // 160 = 0, so a caption needs a wide plate.
    Label(s, "txt_BoostCaption", &plate.transform(), {kCentre, {-20, 0}, {place.size.x - 2 * icon - 160, icon}},
          caption, 40)
        .align = engine::TextAlign::Left;
  }
  // The box is 200 wide and centred 110 from the right edge, which keeps a gap of 10 there. The
  // text is a placeholder until the real time is written.
  Label(s, countdownName, &plate.transform(), {{1, 0.5f}, {-110, 0}, {200, icon}}, "30:00", 56, pal::kGold);
  return plate;
}

// Where the boost's countdown shows off the play page: hidden unless the boost runs, in place of its
// offer where one is given.
void BoostStatus(Scene& s, Transform& parent, Place place, const std::string& caption, GameObject* offer) {
  // The indicator sits on the holder, which stays active, and not on the plate that is shown and
  // hidden. On the plate itself it would be switched off together with it and could not bring it
  // back.
  GameObject& holder = Widget(s, "BoostStatus", &parent, place);
  GameObject& plate =
      BoostPlate(s, "img_BoostPlate", holder.transform(), {kCentre, {0, 0}, place.size}, "txt_BoostCountdown", caption);
  plate.SetActive(false);
  auto& indicator = holder.AddComponent<game::BoostIndicator>();
  indicator.plate = &plate;
  // Find is used without a check, so this name has to be the same as the countdown name handed to
  // BoostPlate above.
  indicator.countdown = plate.transform().Find("txt_BoostCountdown")->gameObject().GetComponent<engine::Text>();
  // May be null, as on the home page, where the plate takes no button's place.
  indicator.offer = offer;
}

// A coin balance that stays equal to the saved coins, with the sign that rises from it when they grow.
engine::Text& BalanceLabel(Scene& s, const std::string& name, Transform& parent, Place place, int fontSize,
                           engine::Color color) {
  engine::Text& label = Label(s, name, &parent, place, "0", fontSize, color);
  // The gain sign is a sibling of the balance, not its child. It has the same anchor and size and
  // starts 50 higher, so a parent with a different layout suits both or neither.
  engine::Text& gain =
      Label(s, "txt_CoinGain", &parent, {place.anchor, {place.position.x, place.position.y + 50}, place.size}, "",
            fontSize, pal::kPlay);
  // Both are aligned right, so the last digits of the gain and of the balance stand above each
  // other whatever their lengths.
  gain.align = label.align = engine::TextAlign::Right;
  gain.outline = true;
  // Hidden from the start, since the sign has nothing to show before the balance has grown.
  gain.gameObject().SetActive(false);
  label.gameObject().AddComponent<game::CoinBalance>().gainSign = &gain;
  return label;
}

// A button that asks for a rewarded video, dimmed while there is none and saying so when pressed then.
engine::Button& VideoOfferButton(Scene& s, const std::string& name, Transform& parent, Place place,
                                 const std::string& caption, int fontSize) {
  // The message is a child laid over the caption, inset by 20 at the sides and 8 above and below:
  // a button of 460 x 150 leaves 420 x 134. It starts inactive, so the caption is what shows at
  // first.
  engine::Button& button = ButtonWidget(s, name, &parent, place, caption, pal::kVideo, fontSize);
  const Vector2 inside{place.size.x - 40.0f, place.size.y - 16.0f};
  // The font is capped at 42 because the message is longer than most captions and shares their
  // space: a caption size of 56 gives 42, while 40 stays 40.
  engine::Text& message =
      Label(s, "txt_NoVideo", &button.transform(), {kCentre, {0, 0}, inside}, "", std::min(fontSize, 42));
  message.outline = true;
  message.outlineColor = pal::kInk;  // legible on the dimmed button over any page
  message.gameObject().SetActive(false);
  button.gameObject().AddComponent<game::VideoOffer>().message = &message;
  return button;
}

// A video offer of coins: a coin at its left and the caption centred in the room beside it.
engine::Button& CoinOfferButton(Scene& s, const std::string& name, Transform& parent, Place place,
                                const std::string& caption, int fontSize, float coin) {
  engine::Button& button = VideoOfferButton(s, name, parent, place, caption, fontSize);
  // The spacing follows from the coin's size. A coin of 86 gives a margin of 38.7, so the coin's
  // centre stands at 81.7 from the left, the caption's room begins at 124.7 and it ends 19.35
  // before the right edge.
  const float margin = coin * 0.45f;
  CoinIcon(s, button.transform(), {0.0f, 0.5f}, {margin + coin * 0.5f, 0}, coin);
  // The caption is found by the button's name followed by "Caption". If no such child exists, the
  // layout stays as it was and nothing fails.
  if (Transform* label = button.transform().Find(name + "Caption"))
    label->gameObject().GetComponent<engine::RectTransform>()->SetOffsets({margin + coin, 0}, {-margin * 0.5f, 0});
  return button;
}

void BuildHome(Scene& s, Transform& pages) {
  const auto& n = Names();
  Transform& page = Page(s, pages, PageNames::Home);
  Title(s, page, "Tolvane", -250);
  Label(s, "txt_BestScoreCaption", &page, {kTop, {0, -470}, {600, 70}}, "BEST SCORE", 52, pal::kInk);
  Label(s, n.nme_BestScore, &page, {kTop, {0, -565}, {600, 120}}, "0", 96, pal::kInk);

  ButtonWidget(s, ButtonNames::HomePlay, &page, {kCentre, {0, 200}, {640, 200}}, "PLAY", pal::kPlay, 96).firstFocus =
      true;
  // Clear of PLAY's focus ring, which swells past the button's edge.
  engine::Text& prompt =
      Label(s, "txt_TapToPlay", &page, {kCentre, {0, 20}, {900, 80}}, "Tap PLAY and launch!", 50, pal::kInk);
  prompt.gameObject().AddComponent<game::Anim_TapToPlay>();

  // The other buttons on a card of their own: the slingshots and the character stand behind them in the
  // world, and bits of wood between buttons read as clutter. Its rows stand kRowPitch apart, so each
  // keeps a finger's height of its own in landscape (44 pixels on a phone held sideways; the browser
  // test checks it): closer rows that split the card evenly would overlap there.
  Transform& menu = Card(s, page, {0, -345}, {1010, 610});
  ButtonWidget(s, ButtonNames::HomeInstructions, &menu, {kCentre, {0, kRowPitch}, {640, 140}}, "HOW TO PLAY",
               pal::kAction, 60);
  engine::Button& upgrades =
      ButtonWidget(s, ButtonNames::HomeUpgrades, &menu, {kCentre, {-250, 0}, {460, 140}}, "UPGRADES", pal::kWarm, 56);
  Badge(s, upgrades.transform(), {-10, -10});
  ButtonWidget(s, ButtonNames::HomeStatistics, &menu, {kCentre, {250, 0}, {460, 140}}, "STATS", pal::kAction, 56);
  ButtonWidget(s, ButtonNames::HomeSettings, &menu, {kCentre, {-250, -kRowPitch}, {460, 140}}, "SETTINGS",
               pal::kNeutral, 56);
  CoinOfferButton(s, ButtonNames::HomeAddCoins, menu, {kCentre, {250, -kRowPitch}, {460, 140}}, "+600", 56, 86);

  BoostStatus(s, page, {{0, 1}, {180, -70}, {320, 100}}, "", nullptr);
  // The balance on a plate of its own, legible over the sea.
  engine::Image& balance =
      ImageWidget(s, "Balance", &page, {kCentre, {0, -725}, {480, 110}}, Ui("img_buttonPlain"), pal::kWhite);
  balance.preserveAspect = false;
  balance.raycastTarget = false;
  // Room for seven digits.
  BalanceLabel(s, "txt_HomeCoins", balance.transform(), {kCentre, {-45, 0}, {330, 100}}, 64, pal::kInk);
  CoinIcon(s, balance.transform(), kCentre, {175, 0}, 80);
}

// A tutorial panel: an opaque card high on the play page, under the score, with its picture beside its
// words. The follow camera keeps the slingshots and the character below it at every pause of the lesson.
void BuildTutorialPanel(Scene& s, Transform& page, const std::string& name, const char* picture,
                        const std::string& text, int fontSize) {
  // The card reaches from 280 to 680 below the page's top, clear of the score's box, which ends at
  // 235. The three lesson panels share this place, so showing two at once would put one over the
  // other.
  engine::Image& card =
      ImageWidget(s, name, &page, {kTop, {0, -480}, {1000, 400}}, Ui("img_tutorialPanel"), pal::kWhite);
  card.preserveAspect = false;
  card.raycastTarget = false;
  ImageWidget(s, "img_Picture", &card.transform(), {{0.0f, 0.5f}, {195, 0}, {320, 256}}, Ui(picture)).raycastTarget =
      false;
  // Measured from the card's left edge, the picture takes 35 to 355 and the words 370 to 970, so a
  // larger font or a longer text has to fit a box of 600 x 340.
  Label(s, "txt_Instruction", &card.transform(), {{1.0f, 0.5f}, {-330, 0}, {600, 340}}, text, fontSize, pal::kInk);
}

// A sign that follows a point of the world on the play page, hidden until there is something to say.
game::PlaySign& WorldSign(Scene& s, Transform& parent, const std::string& name, Vector2 size, Vector2 offset,
                          int fontSize, engine::Color color) {
  engine::Text& label = Label(s, name, &parent, {{0, 0}, {0, 0}, size}, "", fontSize, color);
  OverTheWorld(label);
  label.SetEnabled(false);
  auto& sign = label.gameObject().AddComponent<game::PlaySign>();
  sign.offset = offset;
  return sign;
}

// What the play page tells a player about the moves: the release moment, the lesson's move said again
// until it is learnt, and the wear of the rubber in play.
void BuildCoaching(Scene& s, Transform& page) {
  GameObject& coach = FullScreen(s, PageNames::kCoaching, &page);
  auto& cue = coach.AddComponent<game::ReleaseCue>();
  cue.sign = &WorldSign(s, coach.transform(), "txt_ReleaseSign", {1000, 130}, {0, 190}, 46, pal::kGold);
  // The guide arrow lit: the same arrow, turning about its foot.
  cue.litArrow = engine::Resources::LoadSprite("Images/GameObjects/Control/img_ControlGuideLit");
  if (cue.litArrow) cue.litArrow->pivot = {0.5f, 0.0f};
  coach.AddComponent<game::CoachingHint>().sign =
      &WorldSign(s, coach.transform(), "txt_CoachingHint", {1000, 80}, {0, 100}, 46, pal::kWhite);
  coach.AddComponent<game::RubberWearSign>().sign =
      &WorldSign(s, coach.transform(), "txt_RubberWear", {700, 120}, {0, -150}, 44, pal::kWhite);
}

void BuildGamePlay(Scene& s, Transform& pages) {
  const auto& n = Names();
  Transform& page = Page(s, pages, PageNames::GamePlay);
  // The play field: the finger's press and release, under everything else on the page.
  FullScreen(s, PageNames::kPlayArea, &page).AddComponent<engine::PointerArea>();
  BuildCoaching(s, page);

  // Room for four digits between the boost indicator and the pause button on a portrait screen.
  engine::Text& score = Label(s, n.nme_Score, &page, {kTop, {0, -150}, {600, 170}}, "0", 124);
  OverTheWorld(score);
  engine::Button& pause = ButtonWidget(s, n.nme_btnPause, &page, {{1, 1}, {-110, -120}, {150, 150}}, "", pal::kNeutral);
  pause.cancelShortcut = true;
  pause.pauseShortcut = true;
  ImageWidget(s, "img_PauseIcon", &pause.transform(), {kCentre, {0, 0}, {90, 90}}, Ui("img_pause")).raycastTarget =
      false;

  BoostPlate(s, n.nme_GamePlayPassive, page, {{0, 1}, {190, -120}, {320, 120}}, n.nme_GamePlayPassiveCountDown);

  engine::Text& countdown = Label(s, n.nme_CountDown, &page, {kCentre, {0, 250}, {500, 320}}, "3", 260);
  OverTheWorld(countdown);

  // Landing comments, each with its multiplier line, stacked under the score.
  const std::pair<const std::string*, const std::string*> comments[] = {{&n.nme_CommSkipped, &n.nme_CommSkippedDesc},
                                                                        {&n.nme_CommPerfect, &n.nme_CommPerfectDesc},
                                                                        {&n.nme_CommCombo, &n.nme_CommComboDesc}};
  const engine::Color colours[] = {engine::Color::Hex(0x7CFC9A), engine::Color::Hex(0xFFE45C),
                                   engine::Color::Hex(0xFFA2E4)};
  for (int i = 0; i < 3; ++i) {
    const float y = -330.0f - static_cast<float>(i) * 150.0f;
    engine::Text& comment = Label(s, *comments[i].first, &page, {kTop, {0, y}, {900, 90}}, "", 50, colours[i]);
    comment.outline = true;
    comment.color.a = 0.0f;
    engine::Text& desc = Label(s, *comments[i].second, &page, {kTop, {0, y - 65}, {900, 60}}, "", 25, pal::kWhite);
    desc.outline = true;
    desc.color.a = 0.0f;
  }

  // The lesson's words, as its steps want them: the first waits for the finger to go down and says what
  // the tap is for; the second, shown with the finger down at both pauses of the fast rise, says when to
  // let go; the third, shown with the finger up or down after the jump, says that the slide is made on the
  // way up after the bounce, at the tilt the lesson counts, that of a full slide.
  const int fullTilt = static_cast<int>(-game::GameSettings().FullTiltAngle());
  BuildTutorialPanel(
      s, page, n.nme_InstStep1, "img_tutorialHold",
      "Press and hold anywhere. Your friend bounces in the rubber; a tap throws it up, higher each time.", 44);
  BuildTutorialPanel(s, page, n.nme_InstStep2, "img_tutorialTap", "Let go now, while your friend rises!", 64);
  BuildTutorialPanel(s, page, n.nme_InstStep3, "img_tutorialSlide",
                     "It bounces back up. Hold and drag down-left until the arrow leans " + std::to_string(fullTilt) +
                         " degrees: the slide goes on the way up.",
                     44);
}

void BuildPause(Scene& s, Transform& pages) {
  Transform& page = Page(s, pages, PageNames::Pause);
  Transform& card = Card(s, page, {0, 0}, {860, 1000});
  Label(s, "txt_PauseTitle", &card, {kTop, {0, -130}, {800, 140}}, "PAUSED", 110, pal::kInk);
  engine::Button& resume =
      ButtonWidget(s, ButtonNames::PauseResume, &card, {kCentre, {0, 120}, {620, 170}}, "RESUME", pal::kPlay, 72);
  resume.cancelShortcut = true;
  resume.pauseShortcut = true;
  resume.firstFocus = true;
  ButtonWidget(s, ButtonNames::PauseRestart, &card, {kCentre, {0, 120 - kRowPitch}, {620, 170}}, "RESTART",
               pal::kAction, 72);
  ButtonWidget(s, ButtonNames::PauseHome, &card, {kCentre, {0, 120 - 2 * kRowPitch}, {620, 170}}, "HOME", pal::kNeutral,
               72);
}

void BuildContinue(Scene& s, Transform& pages) {
  const auto& n = Names();
  Transform& page = Page(s, pages, PageNames::Continue);
  Transform& card = Card(s, page, {0, 0}, {860, 1100});
  Label(s, "txt_ContinueTitle", &card, {kTop, {0, -130}, {800, 140}}, "CONTINUE?", 100, pal::kInk);
  engine::Text& countdown =
      Label(s, n.nme_ContinueCountDown, &card, {kTop, {0, -335}, {400, 240}}, "3", 200, pal::kDanger);
  // The time the offer has left, running out under its seconds.
  engine::Image& track =
      ImageWidget(s, "img_OfferTrack", &card, {kTop, {0, -490}, {620, 36}}, Ui("img_buttonPlain"), pal::kNeutral);
  track.preserveAspect = false;
  track.raycastTarget = false;
  engine::Image& fill = ImageWidget(s, "img_OfferLeft", &track.transform(), {{0, 0.5f}, {310, 0}, {620, 36}},
                                    Ui("img_buttonPlain"), pal::kDanger);
  fill.preserveAspect = false;
  fill.raycastTarget = false;
  auto& timer = track.gameObject().AddComponent<game::Anim_OfferTimer>();
  timer.countdown = &countdown;
  timer.fill = fill.gameObject().GetComponent<engine::RectTransform>();
  VideoOfferButton(s, ButtonNames::ContinueVideo, card, {kCentre, {0, -120}, {700, 180}}, "WATCH A VIDEO\nTO CONTINUE",
                   54);
  ButtonWidget(s, ButtonNames::ContinueHome, &card, {kCentre, {0, -360}, {700, 150}}, "NO THANKS", pal::kNeutral, 60);
}

void BuildGameOver(Scene& s, Transform& pages) {
  const auto& n = Names();
  Transform& page = Page(s, pages, PageNames::GameOver);
  // High enough that HOME, under it, stands clear of its edge.
  Transform& card = Card(s, page, {0, 100}, {940, 1480});
  Label(s, "txt_GameOverTitle", &card, {kTop, {0, -110}, {860, 130}}, "GAME OVER", 104, pal::kDanger);

  // Score and best side by side, the new-best badge beside the best.
  Label(s, "txt_GameOverScoreCaption", &card, {kTop, {-250, -240}, {360, 60}}, "SCORE", 46, pal::kNeutral);
  Label(s, n.nme_GameOverScore, &card, {kTop, {-250, -335}, {360, 120}}, "0", 100, pal::kInk);
  Label(s, "txt_GameOverBestCaption", &card, {kTop, {130, -240}, {360, 60}}, "BEST", 46, pal::kNeutral);
  Label(s, n.nme_GameOverBest, &card, {kTop, {130, -335}, {360, 120}}, "0", 100, pal::kInk);
  engine::Image& newBest =
      ImageWidget(s, n.nme_GameOVerNewBest, &card, {kTop, {385, -320}, {150, 150}}, Ui("img_newBest"));
  newBest.raycastTarget = false;
  Label(s, "txt_NewBest", &newBest.transform(), {kCentre, {0, 0}, {140, 60}}, "NEW!", 36).outline = true;

  engine::Text& left = Label(s, n.nme_GameOverLeftTxt, &card, {kTop, {-150, -520}, {440, 200}}, "", 48, pal::kInk);
  left.align = engine::TextAlign::Left;
  engine::Text& right = Label(s, n.nme_GameOverRightTxt, &card, {kTop, {250, -520}, {240, 200}}, "", 48, pal::kInk);
  right.align = engine::TextAlign::Right;
  Label(s, "txt_MultiplierCaption", &card, {kTop, {-150, -680}, {440, 70}}, "Multiplier", 48, pal::kInk).align =
      engine::TextAlign::Left;
  Label(s, n.nme_GameOverTotalMult, &card, {kTop, {250, -680}, {240, 70}}, "x0", 56, pal::kWarm).align =
      engine::TextAlign::Right;

  Label(s, "txt_EarnedCaption", &card, {kTop, {-150, -790}, {440, 70}}, "Coins earned", 48, pal::kInk).align =
      engine::TextAlign::Left;
  Label(s, n.nme_GameOverEarnedlbl, &card, {kTop, {180, -790}, {300, 80}}, "0", 60, pal::kWarm).align =
      engine::TextAlign::Right;
  CoinIcon(s, card, kTop, {380, -790}, 70);
  Label(s, "txt_BalanceCaption", &card, {kTop, {-150, -880}, {440, 70}}, "Your coins", 48, pal::kInk).align =
      engine::TextAlign::Left;
  BalanceLabel(s, n.nme_GameOverAllCoins, card, {kTop, {180, -880}, {300, 80}}, 60, pal::kInk);
  CoinIcon(s, card, kTop, {380, -880}, 70);

  const Place boostOffer{kBottom, {0, 485}, {820, 140}};
  engine::Button& boost =
      VideoOfferButton(s, n.nme_AdsCharUpgrade, card, boostOffer, "VIDEO: ALL UPGRADES +1, 30 MIN", 40);
  BoostStatus(s, card, boostOffer, "ALL UPGRADES +1", &boost.gameObject());
  ButtonWidget(s, ButtonNames::GameOverRestart, &card, {kBottom, {0, 315}, {820, 170}}, "PLAY AGAIN", pal::kPlay, 76)
      .firstFocus = true;
  engine::Button& upgrades = ButtonWidget(s, ButtonNames::GameOverUpgrades, &card, {kBottom, {-215, 120}, {390, 140}},
                                          "UPGRADES", pal::kWarm, 44);
  Badge(s, upgrades.transform(), {-8, -8});
  CoinOfferButton(s, ButtonNames::GameOverAddCoins, card, {kBottom, {215, 120}, {390, 140}}, "+600", 48, 76);
  ButtonWidget(s, ButtonNames::GameOverHome, &page, {kBottom, {0, 215}, {460, 120}}, "HOME", pal::kNeutral, 52);
}

// At the foot of the page, in the middle, or at `x` when it shares the row.
void BackButton(Scene& s, Transform& page, const std::string& name, float x = 0.0f, float width = 560.0f) {
  ButtonWidget(s, name, &page, {kBottom, {x, 215}, {width, 150}}, "BACK", pal::kNeutral, 64).cancelShortcut = true;
}

void BuildStatistics(Scene& s, Transform& pages) {
  const auto& n = Names();
  Transform& page = Page(s, pages, PageNames::Statistics);
  Title(s, page, "Records", -220);
  // The card as tall as the seven rows (the second one empty), with an even margin around them.
  Transform& card = Card(s, page, {0, 60}, {960, 640});
  // The page fills the two texts, captions and values line for line; the table draws them row by row,
  // so a caption that wraps keeps its value beside it.
  engine::Text& left = Label(s, n.nme_StatsLeftTxt, &card, {kCentre, {0, 0}, {860, 540}}, "", 46, pal::kInk);
  left.align = engine::TextAlign::Left;
  engine::Text& right = Label(s, n.nme_StatsRightTxt, &card, {kCentre, {0, 0}, {860, 540}}, "", 46, pal::kInk);
  right.align = engine::TextAlign::Right;
  GameObject& table = Widget(s, "Records", &card, {kCentre, {0, 0}, {860, 540}});
  auto& records = table.AddComponent<engine::TextTable>();
  records.leftShare = 0.76f;
  records.rowGap = 22.0f;
  records.Build(left, right, 7);
  BackButton(s, page, ButtonNames::StatisticsBack);
}

// Beside the back button.
void FullscreenButton(Scene& s, Transform& page) {
  engine::Button& button = ButtonWidget(s, kFullscreenButton, &page, {kBottom, {240, 215}, {480, 150}},
                                        FullscreenSwitch::kOff, pal::kAction, 40);
  button.gameObject().AddComponent<FullscreenSwitch>(button.gameObject().GetComponentInChildren<engine::Text>());
}

void BuildSettings(Scene& s, Transform& pages) {
  const auto& n = Names();
  const std::string buttons = n.path_ImageUIButtons;
  Transform& page = Page(s, pages, PageNames::Settings);
  Title(s, page, "Settings", -220);
  Transform& card = Card(s, page, {0, -10}, {960, 1170});
  for (const auto& [button, label, sprite, x] :
       {std::tuple{n.nme_ButtonSounds, n.nme_ButtonSoundsLbl, n.nme_ImageSoundsOn, -190.0f},
        std::tuple{n.nme_ButtonMusic, n.nme_ButtonMusicLbl, n.nme_ImageMusicOn, 190.0f}}) {
    engine::Image& image = ImageWidget(s, button, &card, {kTop, {x, -200}, {280, 280}}, buttons + sprite);
    image.gameObject().AddComponent<engine::Button>();
    Label(s, label, &card, {kTop, {x, -410}, {380, 80}}, "", 50, pal::kInk);
  }
  // The switches say what is saved; while M mutes everything, this says so beside them.
  engine::Text& muted =
      Label(s, "txt_MutedNote", &card, {kTop, {0, -490}, {860, 60}}, "Muted: press M for sound", 40, pal::kDanger);
  muted.SetEnabled(false);
  muted.gameObject().AddComponent<game::MuteSign>().onlyTheKey = true;
  Label(s, "txt_ControlsTitle", &card, {kTop, {0, -575}, {860, 60}}, "KEYBOARD AND GAMEPAD", 40, pal::kInk);
  Label(s, "txt_ControlKeys", &card, {kBottom, {-215, 285}, {390, 500}}, kControlKeys, 34, pal::kInk).align =
      engine::TextAlign::Left;
  Label(s, "txt_ControlActions", &card, {kBottom, {200, 285}, {440, 500}}, kControlActions, 34, pal::kNeutral).align =
      engine::TextAlign::Left;
  FullscreenButton(s, page);
  BackButton(s, page, ButtonNames::SettingsBack, -260.0f, 440.0f);
}

void BuildUpgrades(Scene& s, Transform& pages) {
  const auto& n = Names();
  Transform& page = FullScreen(s, n.nme_UpgradePageName, &pages).transform();
  Title(s, page, "Upgrades", -200);
  GameObject& balance = Widget(s, "Balance", &page, {kTop, {0, -400}, {600, 100}});
  BalanceLabel(s, n.nme_UpgradeAllCoins, balance.transform(), {kCentre, {-40, 0}, {400, 100}}, 76, pal::kInk);
  CoinIcon(s, balance.transform(), kCentre, {220, 0}, 90);

  // High enough over the back button that the lowest buy button keeps a row's pitch from it.
  GameObject& items = Widget(s, n.nme_UpgradeItemsName, &page, {kCentre, {0, -65}, {1000, 1150}});
  for (std::size_t i = 0; i < game::GameSettings::kUpgrades.size(); ++i) {
    const game::GameSettings::Upgrade& upgrade = game::GameSettings::kUpgrades[i];
    const float y = 460.0f - static_cast<float>(i) * 230.0f;
    GameObject& item = Widget(s, upgrade.key, &items.transform(), {kCentre, {0, y}, {1000, 210}});
    engine::Image& back =
        item.AddComponent<engine::Image>(engine::Resources::LoadSprite(Ui("img_panelPlain")), pal::kPanel);
    back.raycastTarget = false;
    Label(s, "txt_ItemTitle", &item.transform(), {{0, 1}, {260, -45}, {480, 60}}, upgrade.title, 46, pal::kInk).align =
        engine::TextAlign::Left;
    Label(s, "txt_ItemDescLbl", &item.transform(), {{0, 1}, {260, -105}, {480, 50}}, "", 38, pal::kNeutral).align =
        engine::TextAlign::Left;
    GameObject& bar = Widget(s, "UpgradeBar", &item.transform(), {{0, 0}, {260, 45}, {480, 44}});
    for (int b = 1; b <= 5; ++b) {
      ImageWidget(s, "img_UpgradeBar" + std::to_string(b), &bar.transform(),
                  {{0, 0.5f}, {48.0f + static_cast<float>(b - 1) * 96.0f, 0}, {88, 34}},
                  n.path_ImageUIEtc + n.nme_UpgradeBarOffImg)
          .raycastTarget = false;
    }
    const Place buyPlace{{1, 0.5f}, {-170, 0}, {290, 140}};
    engine::Button& buy =
        ButtonWidget(s, ButtonNames::UpgradeItem, &item.transform(), buyPlace, "", pal::kPlay, 52, "txt_ItemBuyPrice");
    engine::Transform* price = buy.transform().Find("txt_ItemBuyPrice");
    price->gameObject().GetComponent<engine::RectTransform>()->SetOffsets({0, 0}, {-70, 0});
    CoinIcon(s, buy.transform(), {1.0f, 0.5f}, {-50, 0}, 64);
    buy.gameObject().AddComponent<game::Anim_Refusal>().price = price->gameObject().GetComponent<engine::Text>();
    // In the buy button's place once the last level is bought.
    engine::Image& max = ImageWidget(s, "img_ItemMax", &item.transform(), buyPlace, Ui("img_buttonPlain"), pal::kGold);
    max.preserveAspect = false;
    max.raycastTarget = false;
    Label(s, "txt_ItemMax", &max.transform(), {kCentre, {0, 4}, {270, 120}}, "MAX", 60).outline = true;
    max.gameObject().SetActive(false);
  }
  BackButton(s, page, ButtonNames::UpgradesBack);
}

// Over every page, clear of the buttons and above the banner: the sign that the game makes no sound.
void BuildMuteSign(Scene& s, Transform& canvas) {
  engine::Image& sign = ImageWidget(s, "img_MuteSign", &canvas, {{0, 0}, {80, 215}, {96, 96}}, Ui("img_muted"));
  sign.raycastTarget = false;
  // Only the image is disabled. The object stays active, so the MuteSign on it keeps working and
  // can turn the image on.
  sign.SetEnabled(false);
  sign.gameObject().AddComponent<game::MuteSign>();
}

// Over every page: what the player must know whatever shows, such as progress that cannot be saved.
void BuildNotice(Scene& s, Transform& canvas) {
  GameObject& notice = Widget(s, "Notice", &canvas, {kTop, {0, -330}, {1000, 150}});
  engine::Image& panel = ImageWidget(s, "NoticePanel", &notice.transform(), {kCentre, {0, 0}, {1000, 150}},
                                     Ui("img_buttonPlain"), pal::kInk);
  panel.preserveAspect = false;
  panel.raycastTarget = false;
  engine::Text& text = Label(s, "txt_Notice", &panel.transform(), {kCentre, {0, 0}, {940, 130}}, "", 38);
  // The component sits on the outer object and receives panel and text as pointers, so the panel
  // can be hidden without switching off the component that has to show it.
  notice.AddComponent<engine::Notice>(&panel.gameObject(), &text);
}

}  // namespace

// The main scene calls this before it binds the buttons and the play area, which need the finished
// tree. The signs are parented to the canvas rather than to the pages root, so they do not depend
// on which page is active.
void BuildPages(Scene& s) {
  const auto& n = Names();
  GameObject& canvas = s.CreateObject(PageNames::kCanvas);
  // The whole 1080 x 1920 layout fits any window; the pages grow along the window's longer side.
  canvas.AddComponent<engine::Canvas>().expand = true;
  canvas.AddComponent<engine::RectTransform>().Stretch();
  Transform& pages = FullScreen(s, PageNames::kRoot, &canvas.transform()).transform();
  BuildHome(s, pages);
  BuildGamePlay(s, pages);
  BuildPause(s, pages);
  BuildContinue(s, pages);
  BuildGameOver(s, pages);
  BuildStatistics(s, pages);
  BuildSettings(s, pages);
  BuildUpgrades(s, pages);
  BuildMuteSign(s, canvas.transform());
  engine::Text& logger =
      Label(s, n.nme_debugLogger, &canvas.transform(), {kBottom, {0, 260}, {1040, 300}}, "", 26, pal::kInk);
  logger.align = engine::TextAlign::Left;
  logger.verticalAlign = engine::TextAlign::Right;
  // Created last, so that the notice lies over the pages, the mute sign and the logger's text.
  BuildNotice(s, canvas.transform());
}

}  // namespace scene
