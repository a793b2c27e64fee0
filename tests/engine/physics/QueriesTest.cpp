/*
 * Checks what rays, lines and sphere overlaps report about a scene: which collider wins, with what
 * point and normal, and how masks, trigger settings and changes made within a frame alter the
 * answer. The Queries fixture lines up three boxes along +z and runs a frame; hitName then shoots
 * a ray from the origin and turns the result into a name. Tests that switch the global
 * Physics::queriesHitTriggers put it back to true, the default the others build on. The last test
 * reads debug lines from the world's PhysicsSystem instead.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace hw::test {
namespace {

class Queries : public PhysicsTest {
 protected:
  // Along +z from the origin: a trigger at 2 (layer 2), a wall at 5 (layer 0), a wall at 10 (layer 3).
  void SetUp() override {
    // Each box is one unit deep, so a ray from the origin meets front faces at z = 1.5 (Volume),
    // 4.5 (Near) and 9.5 (Far).
    box("Volume", {0, 0, 2}, {2, 2, 1}, true, 2);
    box("Near", {0, 0, 5}, {2, 2, 1}, false, 0);
    box("Far", {0, 0, 10}, {2, 2, 1}, false, 3);
    frames(1);
  }
  std::string hitName(LayerMask mask = LayerMask::all(), float distance = Physics::infinity,
                      QueryTriggers t = QueryTriggers::UseGlobal) {
    auto hit = Physics::raycast(world, Ray({0, 0, 0}, {0, 0, 1}), distance, mask, t);
    return hit ? hit->object->name() : "none";
  }
};

// The nearest collider that passes both the mask and the trigger setting wins. In the short-ray
// case layer 0 leaves only Near, whose face at 4.5 lies beyond the ray's length of 4, so nothing
// is hit.
TEST_F(Queries, RayMasksTriggersAndDistanceChooseTheNearestHit) {
  struct Case {
    const char* what;
    LayerMask mask;
    float distance;
    QueryTriggers triggers;
    bool globalHitsTriggers;
    const char* expected;
  } cases[] = {
      {"all layers, triggers hit by default", LayerMask::all(), Physics::infinity, QueryTriggers::UseGlobal, true,
       "Volume"},
      {"triggers ignored by the query", LayerMask::all(), Physics::infinity, QueryTriggers::Ignore, true, "Near"},
      {"triggers ignored by the global default", LayerMask::all(), Physics::infinity, QueryTriggers::UseGlobal, false,
       "Near"},
      {"query overrides the global default", LayerMask::all(), Physics::infinity, QueryTriggers::Collide, false,
       "Volume"},
      {"mask of layer 3 only", LayerMask::of(3), Physics::infinity, QueryTriggers::UseGlobal, true, "Far"},
      {"short ray misses the walls", LayerMask::of(0), 4.0f, QueryTriggers::UseGlobal, true, "none"},
      {"empty mask", LayerMask::none(), Physics::infinity, QueryTriggers::UseGlobal, true, "none"},
  };
  for (const Case& c : cases) {
    Physics::queriesHitTriggers = c.globalHitsTriggers;
    // EXPECT lets the loop go on after a mismatch, so the reset of the global below is still
    // reached.
    EXPECT_EQ(hitName(c.mask, c.distance, c.triggers), c.expected) << c.what;
  }
  Physics::queriesHitTriggers = true;
}

TEST_F(Queries, HitReportsPointNormalDistanceAndTheCollidersOwnObject) {
  // A collider on a child of a body: the hit names the child, not the body's object.
  SceneObject& body = world.createObject("Body");
  body.placement().setPosition({5, 0, 0});
  body.addComponent<RigidBody>().isKinematic = true;
  SceneObject& part = world.createObject("Part");
  part.placement().setParent(&body.placement());
  part.placement().setLocalPosition({0, 3, 0});
  // The part ends up at (5, 3, 0) in the world and is one unit wide, so a ray along +x at height 3
  // meets its face at x = 4.5.
  part.addComponent<BoxCollider>().size = {1, 1, 1};
  frames(1);
  auto hit = Physics::raycast(world, Vector3{0, 3, 0}, Vector3{1, 0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &part);
  EXPECT_EQ(hit->collider->attachedRigidbody().get(), body.getComponent<RigidBody>().get());
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
}

TEST_F(Queries, RaysStartingInsideAColliderDoNotReportIt) {
  SceneObject& player = world.createObject("Player");
  player.addComponent<CharacterCapsule>();
  SceneObject& ball = world.createObject("Ball");
  ball.placement().setPosition({0, 0, 20});
  ball.addComponent<SphereCollider>().radius = 2;
  frames(1);
  EXPECT_EQ(hitName(), "Volume") << "from inside the capsule";
  EXPECT_EQ(
      Physics::raycast(world, Vector3{0, 0, 2}, Vector3{0, 0, 1}, Physics::infinity, LayerMask::all())->object->name(),
      "Near")
      << "from inside the trigger box";
  // The sphere spans z = 18 to 22 and nothing stands beyond it, so a hit here could only be the
  // sphere itself.
  EXPECT_FALSE(Physics::raycast(world, Vector3{0, 0, 20}, Vector3{0, 0, 1})) << "from inside the sphere";
  EXPECT_TRUE(Physics::linecast(world, {0, 0, 20}, {0, 0, 4})) << "a line leaving the sphere meets the far wall";
  // This stretch lies in the gap between Near's back face at 5.5 and Far's front face at 9.5.
  EXPECT_FALSE(Physics::linecast(world, {0, 0, 6}, {0, 0, 9}));
}

TEST_F(Queries, SeeDisabledInactiveMovedAndRelayeredCollidersAtOnce) {
  SceneObject& nearWall = *world.find("Near");
  // With triggers on, Volume at 1.5 would be the answer every time and hide the changes made to
  // the walls. No frame runs until the destruction below, so each query has to see the change just
  // before it.
  Physics::queriesHitTriggers = false;
  EXPECT_EQ(hitName(), "Near");
  nearWall.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(hitName(), "Far") << "disabled collider";
  nearWall.getComponent<BoxCollider>()->setEnabled(true);
  nearWall.setActive(false);
  EXPECT_EQ(hitName(), "Far") << "inactive object";
  nearWall.setActive(true);
  EXPECT_EQ(hitName(), "Near");
  nearWall.placement().setPosition({10, 0, 5});
  EXPECT_EQ(hitName(), "Far") << "moved away earlier in the same frame";
  nearWall.placement().setPosition({0, 0, 5});
  nearWall.setLayer(7);
  EXPECT_EQ(hitName(LayerMask(~(1u << 7))), "Far") << "layer written at run time";
  world.destroy(nearWall);
  // The wall is still on layer 7; it is found because the default mask covers all layers.
  EXPECT_EQ(hitName(), "Near") << "destruction waits for the end of the frame";
  frames(1);
  EXPECT_EQ(hitName(), "Far");
  Physics::queriesHitTriggers = true;
}

TEST_F(Queries, OverlapFillsAFixedBufferInCreationOrder) {
  std::vector<Collider*> created;
  for (int i = 0; i < 60; ++i) {
    SceneObject& o = world.createObject("S" + std::to_string(i));
    // Spread round the centre, so Bullet meets them in no particular order.
    o.placement().setPosition({(i * 7 % 11) * 0.3f - 1.5f, 30, (i * 5 % 13) * 0.2f - 1.2f});
    // Odd numbers go to layer 4 and even ones to layer 5, thirty each.
    o.setLayer(i % 2 ? 4 : 5);
    created.push_back(&o.addComponent<SphereCollider>());
  }
  frames(1);
  Collider* buffer[50] = {};
  int n = Physics::overlapSphere(world, {0, 30, 0}, 5, buffer, 50);
  // All 60 spheres lie within the radius but the buffer holds 50. The result must be the first 50
  // created, not whichever 50 the search met first.
  ASSERT_EQ(n, 50);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(buffer[i], created[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(Physics::overlapSphere(world, {0, 30, 0}, 5, buffer, 50, LayerMask::of(4)), 30);
  EXPECT_TRUE(Physics::checkSphere(world, {0, 30, 0}, 0.1f, LayerMask::of(4)));
  EXPECT_FALSE(Physics::checkSphere(world, {0, 60, 0}, 1));
  // The trigger box at z=2: found unless triggers are left out.
  EXPECT_EQ(Physics::overlapSphere(world, {0, 0, 2}, 0.5f, buffer, 50), 1);
  EXPECT_EQ(Physics::overlapSphere(world, {0, 0, 2}, 0.5f, buffer, 50, LayerMask::all(), QueryTriggers::Ignore), 0);
}

}  // namespace
}  // namespace hw::test

namespace hw::test {
namespace {

TEST_F(PhysicsTest, DebugLinesAppearOnlyBehindTheFlag) {
  // This is the only collider in the scene, so its 12 edges are all the shapes there are to draw.
  box("Crate", {0, 0, 5}, {1, 1, 1});
  frames(1);
  auto& physics = world.system<PhysicsSystem>();
  Physics::raycast(world, Vector3{0, 0, 0}, Vector3{0, 0, 1});
  EXPECT_TRUE(physics.debugLines().empty());
  physicsDebugDraw = true;
  Physics::raycast(world, Vector3{0, 0, 0}, Vector3{0, 0, 1});
  const DebugLines& lines = physics.debugLines();
  ASSERT_EQ(lines.size(), 12u + 1u) << "the box's edges and the ray";
  EXPECT_NEAR(lines.back().b.z, 4.5f, 1e-3f) << "the ray ends at its hit";
  // The read above took the ray with it, so a second read holds just the box's edges.
  EXPECT_EQ(physics.debugLines().size(), 12u) << "rays are drawn once";
  physicsDebugDraw = false;
}

}  // namespace
}  // namespace hw::test
