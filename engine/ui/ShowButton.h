// Showing and hiding a button: enabling or disabling its image, which also decides whether it
// can be tapped (a hidden button's label and children are neither drawn nor touchable).
#pragma once

#include "core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace hw {

inline void showButton(const Ref<Button>& button, bool shown) {
  Ref<Image> image = button->object().getComponent<Image>();
  image->setEnabled(shown);
}

}  // namespace hw
