/*
 * Builds a navigation mesh from box colliders in a small room and sends an agent across it,
 * checking where the mesh lies, how long the path is, and how the agent speeds up, brakes and
 * turns. The fixture lays out the room and the walker afresh for each test. A test then either
 * builds and queries the mesh directly, or sets a destination and runs frames; the agent tests
 * make no build call of their own.
 */
#include <gtest/gtest.h>

#include "core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/Collider.h"

namespace hw::test {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// A 30 x 30 room split at z = 0 by a wall with a gap at its east end (x > 10).
class NavMesh : public ::testing::Test {
 protected:
  World world;
  SceneObject* walker = nullptr;
  NavMeshAgent* agent = nullptr;

  // The floor's top is at y = 0 (centre -0.5, height 1). The wall is 25 wide about x = -2.5, so it
  // runs from -15 to 10 and leaves 10 to 15 open.
  void SetUp() override {
    box("Floor", {0, -0.5f, 0}, {30, 1, 30});
    box("Wall", {-2.5f, 2, 0}, {25, 4, 1});
    walker = &world.createObject("Walker");
    walker->placement().setPosition({-8, 0, -8});
    agent = &walker->addComponent<NavMeshAgent>();
    agent->speed = 6;
    agent->acceleration = 40;
    agent->angularSpeed = 360;
  }
  SceneObject& box(const char* name, Vector3 at, Vector3 size) {
    SceneObject& o = world.createObject(name);
    o.placement().setPosition(at);
    o.addComponent<BoxCollider>().size = size;
    return o;
  }
};

TEST_F(NavMesh, BuildsPolygonsFromTheStaticColliders) {
  auto& nav = world.system<NavMeshSystem>();
  ASSERT_TRUE(nav.build());
  EXPECT_GT(nav.polygonCount(), 0);
  Vector3 p;
  ASSERT_TRUE(nav.nearestPoint({-8, 0.3f, -8}, p));
  EXPECT_NEAR(p.y, 0, 0.2f) << "on the floor, not on top of the wall";
}

// A safe room's floor kept out of the mesh: the mesh lies only on the floors of the
// surface's layers, and the room beside them still counts as solid.
TEST_F(NavMesh, OnlyTheSurfacesFloorLayersCarryTheMesh) {
  box("Safe room", {20, -0.4f, 0}, {10, 1, 10});  // its top 0.1 above the main floor
  world.find("Floor")->setLayer(14);
  world.createObject("Navigation").addComponent<NavMeshSurface>().floorLayers = LayerMask::of(14);
  auto& nav = world.system<NavMeshSystem>();
  ASSERT_TRUE(nav.build());
  Vector3 p;
  EXPECT_TRUE(nav.nearestPoint({-8, 0.3f, -8}, p, 0.5f));
  // The point is 6 units beyond the main floor's edge at x = 15, so a search of 0.5 cannot fall
  // back on that floor.
  EXPECT_FALSE(nav.nearestPoint({21, 0.4f, 0}, p, 0.5f)) << "the safe room's floor is not walked on";
}

TEST_F(NavMesh, AnAgentWalksRoundTheWallToItsDestination) {
  agent->setDestination({-8, 0, 8});
  EXPECT_FALSE(agent->pathPending());
  float planned = agent->remainingDistance();
  // By way of the wall's end at (10, 0) each half is about 19.7 units, some 39 in all.
  EXPECT_GT(planned, 30) << "round the wall's end, not the 16 units straight through";
  bool crossedThroughWall = false;
  int frames = 0;
  // At 6 units per second that takes about 394 frames, so 600 is a generous limit.
  for (; frames < 600 && !(agent->remainingDistance() < 0.5f); ++frames) {
    Vector3 before = walker->placement().position();
    world.frame(kStep);
    Vector3 after = walker->placement().position();
    // A change of sign in z means the wall's line was crossed in this frame.
    if ((before.z < 0) != (after.z < 0) && after.x < 10) crossedThroughWall = true;
  }
  EXPECT_LT(agent->remainingDistance(), 0.5f);
  EXPECT_FALSE(crossedThroughWall);
  EXPECT_NEAR(walker->placement().position().z, 8, 0.6f);
  EXPECT_NEAR(frames / 60.0f, planned / 6, 0.5f) << "at its speed";
}

TEST_F(NavMesh, WithoutBrakingTheAgentKeepsItsSpeedToTheEnd) {
  struct Case {
    bool braking;
    bool slowsDown;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    walker->placement().setPosition({-8, 0, -8});
    agent->autoBraking = c.braking;
    // Stopping from speed 6 now takes 36 / 16 = 2.25 of the 6 units, enough for braking to show.
    agent->acceleration = 8;
    agent->setDestination({-8, 0, -2});
    float slowest = 100;
    for (int f = 0; f < 300 && agent->remainingDistance() > 0.3f; ++f) {
      world.frame(kStep);
      // Speeding up takes 45 frames, so by frame 60 a low speed can only come from braking.
      if (f > 60) slowest = std::min(slowest, agent->velocity().magnitude());
    }
    EXPECT_EQ(slowest < 5, c.slowsDown) << "braking " << c.braking << ", slowest " << slowest;
  }
}

TEST_F(NavMesh, SettingTheDestinationEveryFrameNeitherStallsNorRestarts) {
  agent->setDestination({5, 0, -8});
  for (int f = 0; f < 30; ++f) world.frame(kStep);
  float speedBefore = agent->velocity().magnitude();
  ASSERT_NEAR(speedBefore, 6, 0.1f);
  for (int f = 0; f < 30; ++f) {
    agent->setDestination({5, 0, -8});
    EXPECT_FALSE(agent->pathPending());
    world.frame(kStep);
    EXPECT_NEAR(agent->velocity().magnitude(), 6, 0.1f) << f;
  }
}

TEST_F(NavMesh, TurningStartsFromTheRotationWrittenThisFrame) {
  agent->angularSpeed = 90;
  agent->setDestination({5, 0, -8});  // due east: a heading of 90 degrees
  // Written after the destination is set, so a turn that went on from an earlier heading would
  // miss it.
  walker->placement().setEulerAngles({0, 180, 0});
  world.frame(kStep);
  // 1.5 degrees a frame from 180 toward 90.
  EXPECT_NEAR(walker->placement().eulerAngles().y, 178.5f, 0.1f);
}

}  // namespace
}  // namespace hw::test
