// Small scenes built in code for the physics tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "core/World.h"

namespace hw::test {

// Each frame of this length runs one physics step, and the exact counts in the trigger tests rely
// on it: 600 frames give one enter and 599 stays.
constexpr float kStep = 1.0f / 60.0f;

// Records the contact moments its object receives as "enter Other", "stay Other", ...
class ContactLog : public Behaviour {
 public:
  // Lines stand in the order of delivery, so a test can compare the whole sequence and not just
  // counts.
  std::vector<std::string> lines;
  void onTriggerEnter(Collider& o) override { lines.push_back("enter " + o.object().name()); }
  void onTriggerStay(Collider& o) override { lines.push_back("stay " + o.object().name()); }
  void onTriggerExit(Collider& o) override { lines.push_back("exit " + o.object().name()); }
  void onCollisionEnter(Collision& c) override { lines.push_back("hit " + c.object->name()); }
  void onCollisionExit(Collision& c) override { lines.push_back("part " + c.object->name()); }
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;

  // The position is the box's centre and the size its full extents. No RigidBody is added, so the
  // box is a plain collider until the caller gives its object one.
  SceneObject& box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false, int layer = 0) {
    SceneObject& o = world.createObject(name);
    o.placement().setPosition(position);
    o.setLayer(layer);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
  // The box is one unit thick and centred half a unit below y, which puts its top face at y:
  // floor(0) spans -1 to 0.
  SceneObject& floor(float y = 0) { return box("Floor", {0, y - 0.5f, 0}, {100, 1, 100}); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(kStep);
  }
};

}  // namespace hw::test
