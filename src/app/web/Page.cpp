#include "app/web/Page.h"

#include <emscripten.h>

#include <string>

#include "app/FrameTimes.h"
#include "app/Runner.h"
#include "engine/ui/UiSystem.h"

namespace app {

namespace {

// The folder the page keeps in IndexedDB.
constexpr const char* kSavedFolder = "/data";

Runner* gRunner = nullptr;  // lives as long as the page
std::string gReply;         // the text handed back to the page, valid until the next call
FrameTimes gFrameTimes;     // the page's own timer of each frame's work

void Frame(void*) {
  const double start = emscripten_get_now();
  const bool more = gRunner->Step();
  gFrameTimes.Add(emscripten_get_now() - start);
  if (more) return;
  emscripten_cancel_main_loop();
  gRunner->Finish();
}

}  // namespace

int RunInPage(ProgramOptions options) {
  // The bot plays on a fresh save of its own, as on the desktop; everyone else on the page's.
  if (options.dataDir.empty() && !options.autoplay) options.dataDir = kSavedFolder;
  const bool pageSave = options.dataDir == kSavedFolder;
  auto* runner = new Runner(std::move(options));
  // The folder is in memory; each write is copied on to IndexedDB, by the one page that holds the
  // save's lock (page.js takes it before the program starts).
  runner->onStoreWritten = [] { EM_ASM(Module.tolvanePersist()); };
  runner->saveHeldElsewhere = pageSave && EM_ASM_INT({ return Module.tolvaneSaveHeldElsewhere ? 1 : 0; }) != 0;
  if (auto code = runner->Start()) {
    delete runner;
    return *code;
  }
  // A phone has no keys: the focus ring waits for the first key or pad press.
  if (auto* ui = engine::UiSystem::Current()) ui->Focus().HideRing();
  gRunner = runner;
  emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
  return 0;
}

}  // namespace app

// The page's hooks. Each reply stays valid until the next call.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tolvane_state() {
  if (!app::gRunner) return nullptr;
  app::gReply = app::gRunner->StateText();
  return app::gReply.c_str();
}

// The frames' times so far (see FrameTimes); `clear` non-zero starts counting afresh after this reply.
EMSCRIPTEN_KEEPALIVE const char* tolvane_frame_times(int clear) {
  app::gReply = app::gFrameTimes.SummaryJson();
  if (clear) app::gFrameTimes.Clear();
  return app::gReply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tolvane_input(const char* line) {
  if (!app::gRunner) return "the game has not started";
  app::gReply = app::gRunner->Feed(line ? line : "");
  return app::gReply.c_str();
}
}
