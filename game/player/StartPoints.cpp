/*
 * Lists the children of the scene's "StartPoints" object and moves the player onto one of them by
 * name; without that object the list is empty.
 */
#include "game/player/StartPoints.h"

#include "core/SceneObject.h"

namespace hw {

std::vector<std::string> startPointNames(World& world) {
  std::vector<std::string> names;
  if (Ref<SceneObject> root = world.find("StartPoints"))
    for (int i = 0; i < root->placement().childCount(); ++i)
      names.push_back(root->placement().child(i).object().name());
  return names;
}

bool putPlayerAt(World& world, const std::string& room) {
  Ref<SceneObject> point = world.findPath("StartPoints/" + room);
  Ref<SceneObject> player = world.findWithTag("Player");
  // Both lookups come before any move, so a failed call leaves the player untouched.
  if (!point || !player) return false;
  player->placement().setPosition(point->placement().position());
  player->placement().setRotation(point->placement().rotation());
  return true;
}

}  // namespace hw
