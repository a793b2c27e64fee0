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

// A wall turned about the up axis stops the capsule within a skin's width of its face, which
// the capsule then slides along, whichever way the wall is turned.
TEST_F(Capsule, StopsASkinFromATurnedWallAndSlidesAlongItsFace) {
  for (float yaw : {0.0f, 20.0f, 45.0f, -35.0f, 180.0f}) {
    SCOPED_TRACE("yaw " + std::to_string(yaw));
    player->placement().setPosition({0, 1.9f, 0});
    settle();
    const Vector3 centre{0, 2, 4};
    SceneObject& wall = box("Wall", centre, {8, 4, 1});
    wall.placement().setRotation(Quaternion::euler(0, yaw, 0));
    walk({0, 0, 6}, 40);  // at the wall after about 25 frames
    const Vector3 pressed = pos();
    walk({0, 0, 6}, 20);
    capsule->move({0, 0, 0.3f});  // read before the next move's push out of the wall
    // The face towards the start, and the distance from the wall's middle along it.
    Vector3 out = wall.placement().rotation() * Vector3{0, 0, -1};
    if (yaw == 180.0f) out = out * -1.0f;
    const float apart = Vector3::dot(pos() - centre, out);
    EXPECT_GE(apart, 0.5f + 0.6f - 0.005f) << "not into the wall";
    EXPECT_LE(apart, 0.5f + 0.6f + capsule->skinWidth + 0.005f) << "pressed against it";
    // Along the face goes what of the walk does not go into it.
    const float slid = (pos() - pressed).magnitude(), alongFace = (20 * kStep * 6 + 0.3f) * std::fabs(out.x);
    EXPECT_NEAR(slid, alongFace, 0.1f * alongFace + 0.01f);
    EXPECT_NEAR(feet(), 0, 0.05f);
    world.destroy(wall);
    world.frame(kStep);
  }
}

// Met edge first, a pillar turned by 45 degrees stops the capsule at its edge, rounded as the
// general convex test rounds a box (by its collision margin of 0.04).
TEST_F(Capsule, StopsAtTheEdgeOfAPillarMetEdgeFirst) {
  SceneObject& pillar = box("Pillar", {0, 2, 4}, {1, 4, 1});
  pillar.placement().setRotation(Quaternion::euler(0, 45, 0));
  walk({0, 0, 6}, 40);
  // One more push, read before the next move's push out of whatever the capsule is in.
  capsule->move({0, 0, 0.3f});
  const float edge = 4 - (0.46f * std::sqrt(2.0f) + 0.04f);  // the rounded edge's front
  EXPECT_LE(pos().z, edge - 0.6f + 0.002f) << "not into the pillar";
  EXPECT_GE(pos().z, edge - 0.6f - capsule->skinWidth - 0.002f) << "pressed against it";
  EXPECT_NEAR(pos().x, 0, 0.01f);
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
