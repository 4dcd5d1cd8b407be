#include "engine/ui/Button.h"

#include "engine/ui/UiSystem.h"

namespace engine {

// The UI keeps no pointer to a button that is gone.
void Button::OnDestroy() {
  if (UiSystem* ui = UiSystem::Current()) ui->Forget(*this);
}

}  // namespace engine
