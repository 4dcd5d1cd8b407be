#pragma once

#include <string>

namespace game {

// How far a new player has come since the lesson: the landings made on their own, kept beside the saved
// record under a key of its own in the same store, so it goes wherever the save goes (the data folder, the
// browser's storage) and is reset with it, while the record's twenty fields and its cipher stay as they
// are. Older builds never read the key.
class LessonProgress {
 public:
  static constexpr const char* kStoreKey = "TolvaneCoaching";
  static constexpr int kLandingsToLearn = 3;

  // Reads the count from the store; a missing or unreadable value counts as none.
  void Load();
  int OwnLandings() const { return landings_; }
  bool Learnt() const { return landings_ >= kLandingsToLearn; }
  // One more landing of the player's own, stored at once; counting stops once learnt.
  void CountLanding();

  static int Parse(const std::string& stored);

 private:
  int landings_ = 0;
};

}  // namespace game
