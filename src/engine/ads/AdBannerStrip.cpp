/*
 * Draws one bottom strip for several networks: SetVisible edits an ordered list of names and
 * Refresh shows the last one, so hiding the newest banner brings back the one before it.
 */
#include "engine/ads/AdBannerStrip.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ads {

AdBannerStrip::AdBannerStrip(GameObject& canvas) {
  root_ = &canvas.scene().CreateObject("AdBanner", &canvas.transform());
  auto& rect = root_->AddComponent<RectTransform>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 0.0f};
  rect.SetOffsets({0.0f, 0.0f}, {0.0f, kHeight});
  // Opaque: a strip the width of the screen filled without blending costs a fraction of a blended one.
  root_->AddComponent<Image>(nullptr, Color::Hex(0x16324F));

  GameObject& label = canvas.scene().CreateObject("txt_AdBanner", &root_->transform());
  label.AddComponent<RectTransform>().Stretch(12.0f);
  label_ = &label.AddComponent<Text>("", 44);
  label_->color = Color::Hex(0xFFC928);
  root_->SetActive(false);
}

void AdBannerStrip::SetVisible(const std::string& network, bool visible) {
  // Erasing first keeps a name in the list at most once and moves a repeated show to the end:
  // after A, B, A the list is B, A and the strip names A.
  std::erase(visible_, network);
  if (visible) visible_.push_back(network);
  Refresh();
}

void AdBannerStrip::Refresh() {
  const std::string network = Visible();
  // Compared with the previous name, so a call that leaves the same banner on top logs nothing.
  if (network != shown_) Log::Info(network.empty() ? "Ads: no banner" : "Ads: banner of " + network);
  shown_ = network;
  root_->SetActive(!network.empty());
  if (!network.empty()) label_->SetText(network + " \xC2\xB7 Ad: level up in Tolvane!");
}

}  // namespace engine::ads
