// The base of the renderer's components (cameras, lights, meshes, sprites, outlines): they
// join the renderer while enabled on an active object and leave it when disabled,
// deactivated or destroyed.
#pragma once

#include "core/Component.h"

namespace hw {

template <class T>
class RenderMember : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override { onDisable(); }

 private:
  bool registered_ = false;
};

}  // namespace hw
