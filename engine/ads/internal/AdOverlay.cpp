/*
 * Builds the advert's widgets in code and keeps the countdown text and close button in step with
 * the time left. The constructor hangs the dim and the card under one root canvas object, with the
 * texts and the close button below the card, and keeps Refs to the parts needed later. update()
 * works through those Refs and does nothing once one of them is empty, while remove() destroys the
 * root.
 */
#include "engine/ads/internal/AdOverlay.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/ShowButton.h"
#include "engine/ui/Text.h"

namespace hw {

namespace {

// Anchors are fractions of the parent's rectangle. With sizeDelta at zero the widget fills exactly
// the anchored area: the card's 0.2 to 0.8 is 60% of the screen's width. Equal anchors leave no
// size until the caller sets one.
SceneObject& widget(World& world, SceneObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax) {
  SceneObject& o = world.createObject(name);
  o.placement().setParent(&parent.placement(), false);
  auto& r = o.addComponent<RectPlacement>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.sizeDelta = {0, 0};
  return o;
}

Text& label(SceneObject& o, const std::string& text, int size) {
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = Color(0.94f, 0.92f, 0.88f, 1);
  return t;
}

}  // namespace

AdOverlay::AdOverlay(World& world, AdKind kind, bool testAdvert, std::function<void()> onClose,
                     std::function<void()> onClick)
    : world_(world), kind_(kind) {
  SceneObject& root = world.createObject("AdOverlay");
  root.keepAcrossLoads();
  root.addComponent<Canvas>().sortingOrder = kSortingOrder;
  root_ = Ref<SceneObject>(root);

  // The dim lets touches through: the advert blocks nothing but itself.
  SceneObject& dim = widget(world, root, "AdDim", {0, 0}, {1, 1});
  auto& dimImage = dim.addComponent<Image>();
  dimImage.color = Color(0, 0, 0, 0.55f);
  dimImage.raycastTarget = false;

  SceneObject& card = widget(world, root, "AdCard", {0.2f, 0.16f}, {0.8f, 0.84f});
  card.addComponent<Image>().color = Color(0.1f, 0.1f, 0.13f, 0.97f);
  card.addComponent<Button>().onClick.addListener(std::move(onClick));

  SceneObject& title = widget(world, card, "AdTitle", {0.05f, 0.55f}, {0.95f, 0.8f});
  label(title, testAdvert ? "Test advert" : "Advert", 64);
  SceneObject& line = widget(world, card, "AdLine", {0.05f, 0.25f}, {0.95f, 0.45f});
  line_ = Ref<Text>(label(line, "", 40));

  // Anchors and pivot share the card's (1, 1) corner, so the button keeps its 220 by 96 size and
  // sits 24 units inside that corner however large the card is.
  SceneObject& close = widget(world, card, "AdClose", {1, 1}, {1, 1});
  auto& r = *close.getComponent<RectPlacement>();
  r.pivot = {1, 1};
  r.anchoredPosition = {-24, -24};
  r.sizeDelta = {220, 96};
  close.addComponent<Image>().color = Color(0.3f, 0.3f, 0.34f, 1);
  auto& button = close.addComponent<Button>();
  button.onClick.addListener(std::move(onClose));
  close_ = Ref<Button>(button);
  SceneObject& closeLabel = widget(world, close, "AdCloseLabel", {0, 0}, {1, 1});
  label(closeLabel, "Close", 40);
}

void AdOverlay::remove() {
  if (root_) world_.destroy(*root_);
}

void AdOverlay::update(double remaining) {
  if (!root_ || !close_ || !line_) return;
  // Rounding up keeps 0 for the real end: 4.2 shows 5 and 0.1 still shows 1.
  int seconds = remaining > 0 ? static_cast<int>(std::ceil(remaining)) : 0;
  // shownSeconds_ starts at -1, a value seconds can't take, so the first call gets through.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (kind_ == AdKind::Interstitial) {
    showButton(close_, seconds == 0);
    line_->text = seconds == 0 ? "" : "You can close this in " + std::to_string(seconds);
  } else {
    showButton(close_, true);
    line_->text = seconds == 0 ? "Watched to the end" : "Ends in " + std::to_string(seconds);
  }
}

}  // namespace hw
