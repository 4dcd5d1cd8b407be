// GameAnimation: the landing comments, flashed one pair at a time from a queue.
#include "game/presentation/GameAnimation.h"

#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/ui/Text.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSettings.h"
#include "game/presentation/AudioManager.h"
#include "game/scoring/ScoreManager.h"

namespace game {

namespace {

constexpr int kCommentFullSize = 50;
constexpr int kDescriptionFullSize = 25;

void SetAlpha(engine::Text* text, float alpha) { text->color.a = alpha; }

}  // namespace

// Queues a pair for TextCommentLerp, invisible and at font size 1, from which it grows. The sound
// plays only while CommentSoundPlayed is false, so several comments queued together sound once.
void GameAnimation::TextAppear(engine::Text* comment, engine::Text* description) {
  if (!CommentSoundPlayed) {
    Game->audio->ShowComment(Game->score->GetMaxChain());
    CommentSoundPlayed = true;
  }
  SetAlpha(comment, 0.0f);
  SetAlpha(description, 0.0f);
  comment->SetFontSize(1);
  description->SetFontSize(1);
  engine::Log::Info("Adding comment: " + comment->GetText());
  // Both queues are pushed and popped together, so equal positions belong to the same pair.
  CommToLerp.push_back(comment);
  DescToLerp.push_back(description);
}

// Works on the front pair only and grows it a little per call. At t = 0.2 the comment is at 1 + 49
// * 0.2 = 10.8, rounded to 11, and the description at 5.8, rounded to 6.
void GameAnimation::TextCommentLerp() {
  if (!EnableTextLerp || CommToLerp.empty() || DescToLerp.empty()) return;
  engine::Text* comment = CommToLerp.front();
  engine::Text* description = DescToLerp.front();
  engine::Log::Info("Enabling text: " + comment->GetText());
  const float skipper = static_cast<float>(Game->settings->UpdateFrameSkipper);

  SetAlpha(description, 1.0f);
  if (description->FontSize() != kDescriptionFullSize) {
    timeDelta_3 += engine::Time::DeltaTime();
    const float t = TextFlashSpeed * timeDelta_3 * skipper;
    description->SetFontSize(
        engine::Mathf::RoundToInt(engine::Mathf::Lerp(1.0f, static_cast<float>(kDescriptionFullSize), t)));
  }

  SetAlpha(comment, 1.0f);
  // Tested before growing, so the full size is noticed one call after it is set. Both timers go
  // back to zero for the next pair, and EnableTextLerp stays false so that the hold is not started
  // again on every call.
  if (comment->FontSize() == kCommentFullSize) {
    timeDelta_2 = 0.0f;
    timeDelta_3 = 0.0f;
    EnableTextLerp = false;
    StartCoroutine(HoldComment(comment, description));
    return;
  }
  timeDelta_2 += engine::Time::DeltaTime();
  const float t = TextFlashSpeed * timeDelta_2 * skipper;
  comment->SetFontSize(engine::Mathf::RoundToInt(engine::Mathf::Lerp(1.0f, static_cast<float>(kCommentFullSize), t)));
}

engine::Coroutine GameAnimation::HoldComment(engine::Text* comment, engine::Text* description) {
  co_await engine::Wait{TextFlashDuration};
  comment->SetText("");
  description->SetText("");
  SetAlpha(comment, 0.0f);
  SetAlpha(description, 0.0f);
  // A reload may have emptied the queues meanwhile.
  if (!CommToLerp.empty()) CommToLerp.erase(CommToLerp.begin());
  if (!DescToLerp.empty()) DescToLerp.erase(DescToLerp.begin());
  // Set last, once the finished pair has left the queues; earlier, the next lerp would pick up the
  // same pair again.
  EnableTextLerp = true;
}

}  // namespace game
