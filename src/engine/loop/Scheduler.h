#pragma once

#include <vector>

#include "engine/loop/Coroutine.h"

namespace engine {

class Component;

// Keeps the timed sequences of the running scene and resumes those whose wait has run out.
class Scheduler {
 public:
  ~Scheduler() { Clear(); }
  // Runs the sequence up to its first wait and keeps it, owned by `owner`.
  void Start(Component* owner, Coroutine routine);
  // Resumes due sequences (once each per frame); finished ones are freed.
  void ResumeDue(double scaledTime, double unscaledTime);
  void StopOwnedBy(const Component* owner);
  void Clear();
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Coroutine::Handle handle;
    Component* owner;
    bool fresh;
  };
  static bool Due(const Entry& e, double scaledTime, double unscaledTime);
  // Resumes one step; frees the frame when it finished or was stopped meanwhile. Returns false then.
  bool Step(std::size_t index);
  void Compact();
  std::vector<Entry> entries_;
  std::vector<Coroutine::Handle> running_;  // the sequences on the call stack now
  std::vector<Coroutine::Handle> orphans_;  // stopped while running: freed once they suspend
  int depth_ = 0;
};

}  // namespace engine
