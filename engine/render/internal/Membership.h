// The definitions behind RenderMember; each component's .cpp instantiates them for its type
// (`template class RenderMember<Light>;`).
#pragma once

#include "core/World.h"
#include "engine/render/RenderMember.h"
#include "engine/render/RenderSystem.h"

namespace hw {

template <class T>
void RenderMember<T>::onEnable() {
  if (registered_) return;
  world().template system<RenderSystem>().add(static_cast<T*>(this));
  registered_ = true;
}

template <class T>
void RenderMember<T>::onDisable() {
  if (!registered_) return;
  world().template system<RenderSystem>().remove(static_cast<T*>(this));
  registered_ = false;
}

}  // namespace hw
