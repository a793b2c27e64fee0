#include "tests/engine/physics/PhysicsFixture.h"

namespace hw::test {
namespace {

// The player's scale: 3.8 tall, radius 0.6, walking 12 units per second.
class Capsule : public PhysicsTest {
 protected:
  SceneObject* player = nullptr;
  CharacterCapsule* capsule = nullptr;
  void SetUp() override {
    floor();
    player = &world.createObject("Player");
    player->setTag("Player");
    player->placement().setPosition({0, 1.9f, 0});
    capsule = &player->addComponent<CharacterCapsule>();
    capsule->radius = 0.6f;
    capsule->height = 3.8f;
    capsule->stepOffset = 0.5f;
    settle();
  }
  // A few frames of the walk's gravity push, as the game's walk does.
  void settle(int n = 5) {
    for (int i = 0; i < n; ++i) {
      capsule->move({0, -(2 + 9.8f * kStep) * kStep, 0});
      world.frame(kStep);
    }
  }
  Vector3 pos() const { return player->placement().position(); }
  float feet() const { return pos().y - 1.9f; }
  void walk(Vector3 velocity, int n) {
    for (int i = 0; i < n; ++i) {
      capsule->move(velocity * kStep);
      capsule->move({0, -(2 + 9.8f * kStep) * kStep, 0});
      world.frame(kStep);
    }
  }
};

TEST_F(Capsule, MovingDownStopsAtTheFloorAndStaysGrounded) {
  EXPECT_TRUE(capsule->isGrounded());
  EXPECT_NEAR(feet(), 0, 0.03f);
  settle(120);
  EXPECT_NEAR(feet(), 0, 0.03f);
  EXPECT_TRUE(Physics::checkSphere(world, pos() - Vector3{0, 1.9f, 0}, 0.4f)) << "the walk's ground test";
  // From high up, one big move lands on the floor.
  player->placement().setPosition({0, 20, 0});
  capsule->move({0, -50, 0});
  EXPECT_NEAR(feet(), 0, 0.03f);
  EXPECT_TRUE(capsule->isGrounded());
}

TEST_F(Capsule, SlidesAlongAWallItWalksInto) {
  box("Wall", {0, 2, 3}, {20, 4, 1});
  walk(Vector3{1, 0, 1}.normalized() * 12, 60);
  EXPECT_LT(pos().z, 2.5f - 0.6f + 0.05f) << "not through the wall";
  EXPECT_GT(pos().z, 1.7f) << "pressed against it";
  EXPECT_GT(pos().x, 6.0f) << "slid along it";
  EXPECT_NEAR(feet(), 0, 0.05f);
}

TEST_F(Capsule, ClimbsASmallStepButNotAHighOne) {
  struct Case {
    float height;
    bool climbs;
  } cases[] = {{0.3f, true}, {0.45f, true}, {1.0f, false}};
  for (const Case& c : cases) {
    player->placement().setPosition({0, 1.9f, 0});
    settle();
    SceneObject& step = box("Step", {0, c.height / 2, 12}, {10, c.height, 20});
    walk({0, 0, 12}, 40);
    if (c.climbs) {
      EXPECT_GT(pos().z, 4) << c.height;
      EXPECT_NEAR(feet(), c.height, 0.05f) << c.height;
    } else {
      EXPECT_LT(pos().z, 2 - 0.6f + 0.05f) << c.height;
      EXPECT_NEAR(feet(), 0, 0.05f) << c.height;
    }
    world.destroy(step);
    frames(1);
  }
}

// A solid that appears overlapping the capsule (a door swung into it) pushes it out at its
// next move, just clear of it.
TEST_F(Capsule, IsPushedOutOfASolidThatMovedIntoIt) {
  box("Door", {0, 2, 0.7f}, {4, 4, 1});  // its near face at z 0.2 cuts 0.4 into the capsule
  settle(1);
  EXPECT_NEAR(pos().z, 0.2f - 0.6f, 0.03f);
  EXPECT_NEAR(pos().x, 0, 1e-3f);
  EXPECT_NEAR(feet(), 0, 0.05f);
}

TEST_F(Capsule, PassesATriggerDoorwayAndIsBlockedWhenItTurnsSolid) {
  SceneObject& door = box("Door", {0, 2, 3}, {4, 4, 0.2f}, true);
  auto& log = door.addComponent<ContactLog>();
  walk({0, 0, 12}, 40);
  EXPECT_GT(pos().z, 5);
  EXPECT_EQ(log.count("enter Player"), 1);
  EXPECT_EQ(log.count("exit Player"), 1);
  door.getComponent<BoxCollider>()->isTrigger = false;
  frames(1);
  walk({0, 0, -12}, 40);
  EXPECT_GT(pos().z, 3.1f + 0.6f - 0.05f);
}

TEST_F(Capsule, HeightChangesKeepTheFeetAndWritesMoveTheCapsule) {
  capsule->height = 1.9f;
  settle();
  EXPECT_NEAR(pos().y, 0.95f, 0.05f);
  capsule->height = 3.8f;
  settle();
  EXPECT_NEAR(pos().y, 1.9f, 0.05f);
  // A written position is where the next sweep starts.
  box("Wall", {20, 2, 3}, {4, 4, 1});
  player->placement().setPosition({20, 1.9f, 0});
  walk({0, 0, 12}, 20);
  EXPECT_NEAR(pos().x, 20, 1e-3f);
  EXPECT_LT(pos().z, 2.5f - 0.6f + 0.05f);
  // Crouched, it fits under a low beam it could not pass standing.
  box("Beam", {20, 3, -3}, {4, 2, 1});
  walk({0, 0, -12}, 40);
  EXPECT_GT(pos().z, -2.5f + 0.6f - 0.05f);
  capsule->height = 1.9f;
  walk({0, 0, -12}, 40);
  EXPECT_LT(pos().z, -4);
}

}  // namespace
}  // namespace hw::test
