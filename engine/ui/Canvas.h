// A screen-space overlay: the root of a widget tree. Its rectangle is the whole screen; its
// object sits at the screen centre with a scale of scaleFactor(), so a widget's world
// position is in screen pixels and its local position in canvas units.
#pragma once

#include "core/Component.h"
#include "core/Math.h"

namespace hw {

// How the screen is scaled to the reference size: by a blend of width and height
// (matchWidthOrHeight), or so that the whole reference area fits (Expand: the smaller of the
// two ratios, so a narrow or portrait screen shrinks the layout rather than cutting it off).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Component {
 public:
  // Layouts are authored for this size; the screen is scaled to it.
  Vector2 referenceResolution{1920, 1080};
  // 0 follows the width, 1 the height (phones from 16:9 to 20:9 differ in width, so the
  // default keeps sizes tied to the height); values between blend the two.
  float matchWidthOrHeight = 1;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // Canvases draw and take touches in this order (higher on top), then creation order.
  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float scaleFactor() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace hw
