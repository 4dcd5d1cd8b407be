#include "engine/ui/Notice.h"

#include <mutex>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Mailbox {
  std::mutex mutex;
  std::string message;
  std::uint64_t posted = 0;  // bumped by every post
  std::uint64_t shown = 0;   // the newest post some scene has shown
};

Mailbox& Box() {
  static Mailbox* box = new Mailbox;  // never destroyed: the store's writer may post during exit
  return *box;
}

}  // namespace

void Notice::Post(std::string message) {
  Mailbox& box = Box();
  std::lock_guard lock(box.mutex);
  box.message = std::move(message);
  ++box.posted;
}

std::string Notice::Latest() {
  Mailbox& box = Box();
  std::lock_guard lock(box.mutex);
  return box.message;
}

// A message posted before this scene was built still shows; one an earlier scene showed does not.
void Notice::Start() { panel_->SetActive(false); }

bool Notice::ShowPosted() {
  Mailbox& box = Box();
  std::lock_guard lock(box.mutex);
  if (box.posted == box.shown) return false;
  box.shown = box.posted;
  label_->SetText(box.message);
  panel_->SetActive(true);
  hideAt_ = Time::UnscaledTime() + kShowSeconds;
  return true;
}

void Notice::Update() {
  if (ShowPosted()) return;
  if (panel_->ActiveSelf() && Time::UnscaledTime() >= hideAt_) panel_->SetActive(false);
}

}  // namespace engine
