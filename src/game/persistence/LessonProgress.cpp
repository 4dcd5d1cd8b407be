/*
 * Keeps the count of landings as decimal text in the key-value store, writing it after each one
 * until the limit is reached.
 */
#include "game/persistence/LessonProgress.h"

#include <algorithm>
#include <charconv>

#include "engine/store/KeyValueStore.h"

namespace game {

int LessonProgress::Parse(const std::string& stored) {
  int value = 0;
  const char* end = stored.data() + stored.size();
  const auto [last, error] = std::from_chars(stored.data(), end, value);
  // Trailing characters reject the whole text: "2x" gives 0, while "7" is clamped to 3.
  if (error != std::errc() || last != end) return 0;
  return std::clamp(value, 0, kLandingsToLearn);
}

void LessonProgress::Load() { landings_ = Parse(engine::KeyValueStore::Default().GetString(kStoreKey)); }

void LessonProgress::CountLanding() {
  if (Learnt()) return;
  ++landings_;
  engine::KeyValueStore::Default().SetString(kStoreKey, std::to_string(landings_));
}

}  // namespace game
