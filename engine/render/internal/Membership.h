// Engine components join the renderer while enabled on an active object.
#pragma once

#include "engine/render/RenderSystem.h"
#include "game/core/World.h"

#define HW_RENDER_MEMBERSHIP(Type)               \
  void Type::onEnable() {                        \
    if (registered_) return;                     \
    world().system<RenderSystem>().add(this);    \
    registered_ = true;                          \
  }                                              \
  void Type::onDisable() {                       \
    if (!registered_) return;                    \
    world().system<RenderSystem>().remove(this); \
    registered_ = false;                         \
  }                                              \
  void Type::onDestroy() { onDisable(); }
