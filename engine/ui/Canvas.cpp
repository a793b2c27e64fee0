/*
 * Works out how many screen pixels a canvas unit takes, and keeps UiSystem's list of canvases in
 * step with which ones are enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "core/FieldCodecs.h"
#include "engine/input/Screen.h"
#include "engine/ui/UiSystem.h"

namespace hw {

float Canvas::scaleFactor() const {
  // Written as a negation so that a NaN reference size also yields 1.
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1;
  World& w = world();
  // Blend in log space, so a screen twice as wide and half as tall scales by 1 at 0.5.
  float byWidth = std::log2(static_cast<float>(Screen::width(w)) / referenceResolution.x);
  float byHeight = std::log2(static_cast<float>(Screen::height(w)) / referenceResolution.y);
  if (screenMatchMode == ScreenMatchMode::Expand) {
    float e = std::min(static_cast<float>(Screen::width(w)) / referenceResolution.x,
                       static_cast<float>(Screen::height(w)) / referenceResolution.y);
    return std::isfinite(e) && e > 0 ? e : 1;
  }
  // A 3840 x 1080 screen against 1920 x 1080 gives logs 1 and 0; at 0.5 the scale is exp2(0.5),
  // about 1.41.
  float s = std::exp2(byWidth + (byHeight - byWidth) * mathf::clamp01(matchWidthOrHeight));
  // A zero screen side makes a log infinite, so the result may be 0 or NaN.
  return std::isfinite(s) && s > 0 ? s : 1;
}

void Canvas::onEnable() {
  auto& list = world().system<UiSystem>().canvases_;
  if (std::find(list.begin(), list.end(), Ref<Canvas>(this)) == list.end()) list.emplace_back(this);
}

void Canvas::onDisable() { std::erase(world().system<UiSystem>().canvases_, Ref<Canvas>(this)); }

HW_ENUM(ScreenMatchMode, "MatchWidthOrHeight", "Expand")

HW_REGISTER(Canvas) {
  HW_FIELD(referenceResolution);
  HW_FIELD(matchWidthOrHeight);
  HW_FIELD(screenMatchMode);
  HW_FIELD(sortingOrder);
}

}  // namespace hw
