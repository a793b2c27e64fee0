/*
 * Checks how rigid bodies respond to forces, gravity, kinematic switching, removal and placement
 * writes, and that a whole simulation repeats exactly. Most tests drop a unit crate into the
 * fixture's world, change it between frames, and compare position or velocity with values worked
 * out from the step length. Changes made between frames take effect when a physics step runs,
 * which is why a frame often separates a write from its check.
 */
#include <cstring>

#include "tests/engine/physics/PhysicsFixture.h"

namespace hw::test {
namespace {

class Bodies : public PhysicsTest {
 protected:
  RigidBody& crate(Vector3 at, float mass = 1) {
    SceneObject& o = box("Crate", at, {1, 1, 1});
    auto& rb = o.addComponent<RigidBody>();
    rb.mass = mass;
    return rb;
  }
};

TEST_F(Bodies, AForceChangesVelocityByForceTimesStepOverMassAtTheNextStep) {
  RigidBody& rb = crate({0, 10, 0}, 2);
  // With gravity off, the velocity comes from the added forces alone.
  rb.useGravity = false;
  frames(1);
  rb.addForce({0, 0, -2});
  EXPECT_EQ(rb.velocity(), Vector3::zero()) << "nothing before the next step";
  frames(1);
  EXPECT_NEAR(rb.velocity().z, -2 * kStep / 2, 1e-7f);
  frames(10);
  EXPECT_NEAR(rb.velocity().z, -2 * kStep / 2, 1e-7f) << "pushed once";
  EXPECT_LT(rb.placement().position().z, 0);
  rb.addForce({3, 0, 0}, ForceMode::Impulse);
  frames(1);
  // An impulse is divided by the mass but not scaled by the step: 3 / 2 = 1.5.
  EXPECT_NEAR(rb.velocity().x, 1.5f, 1e-6f);
  // A force added when no step runs (a short frame) waits for the next step.
  world.frame(kStep * 0.25f);
  rb.addForce({0, 60, 0});
  // Counted with a quarter step already saved up. The next quarter makes a half, and the half
  // after that completes exactly one step.
  uint64_t before = world.system<PhysicsSystem>().stepCount();
  world.frame(kStep * 0.25f);
  world.frame(kStep * 0.5f);
  EXPECT_EQ(world.system<PhysicsSystem>().stepCount(), before + 1);
  EXPECT_NEAR(rb.velocity().y, 60 * kStep / 2, 1e-6f);
}

TEST_F(Bodies, KinematicBodiesIgnoreForcesAndFollowWritesUntilReleased) {
  RigidBody& rb = crate({0, 10, 0});
  rb.isKinematic = true;
  frames(10);
  rb.addForce({100, 0, 0});
  rb.placement().setPosition({2, 10, 0});
  frames(10);
  EXPECT_EQ(rb.placement().position(), (Vector3{2, 10, 0}));
  EXPECT_TRUE(Physics::raycast(world, Vector3{2, 20, 0}, Vector3{0, -1, 0})) << "its collider went along";
  rb.isKinematic = false;
  frames(1);
  // One step of gravity and no more, so nothing built up during the frames it was held.
  EXPECT_NEAR(rb.velocity().y, -9.81f * kStep, 1e-4f) << "falls from rest";
  EXPECT_NEAR(rb.velocity().x, 0, 1e-6f) << "the dropped force stays dropped";
  frames(30);
  rb.isKinematic = true;
  // Lets the switch take hold before the height is read, since the comparison below is exact.
  frames(1);
  float y = rb.placement().position().y;
  frames(30);
  EXPECT_EQ(rb.placement().position().y, y);
}

TEST_F(Bodies, ARemovedBodyHangsWhereItWasAlsoAfterBeingMovedBack) {
  RigidBody& rb = crate({0, 10, 0});
  // Fetched first, because rb is destroyed below while its object lives on.
  SceneObject& o = rb.object();
  frames(20);
  world.destroy(rb);
  frames(1);  // removed at the end of this frame
  Vector3 at = o.placement().position();
  frames(60);
  EXPECT_EQ(o.placement().position(), at);
  o.placement().setPosition({5, 10, 0});
  frames(10);
  o.placement().setPosition(at);
  frames(60);
  EXPECT_EQ(o.placement().position(), at);
  // The ray still meets the object, so its collider outlasts the removed body.
  auto hit = Physics::raycast(world, at + Vector3{0, 5, 0}, Vector3{0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &o);
}

TEST_F(Bodies, APlacementWriteTeleportsADynamicBodyKeepingItsVelocity) {
  RigidBody& rb = crate({0, 50, 0});
  rb.useGravity = false;
  rb.setVelocity({0, 0, 3});
  frames(5);
  // Five frames have carried z to 15 * kStep; the write puts it back to 0, so one more step gives
  // 3 * kStep.
  rb.placement().setPosition({10, 50, 0});
  frames(1);
  EXPECT_NEAR(rb.placement().position().x, 10, 1e-5f);
  EXPECT_NEAR(rb.placement().position().z, 3 * kStep, 1e-4f) << "one step on from where it was put";
  EXPECT_NEAR(rb.velocity().z, 3, 1e-5f);
}

TEST_F(Bodies, BodiesComeToRestOnTheFloor) {
  floor();
  RigidBody& rb = crate({0, 3, 0});
  frames(180);
  EXPECT_NEAR(rb.placement().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(rb.velocity().magnitude(), 0, 0.05f);
}

// The same scene run twice in fresh worlds lands on the same bits.
std::vector<Vector3> pileUp() {
  World world;
  SceneObject& ground = world.createObject("Floor");
  ground.placement().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {40, 1, 40};
  std::vector<SceneObject*> crates;
  for (int i = 0; i < 12; ++i) {
    SceneObject& o = world.createObject("Crate");
    // Uneven offsets, turns and masses make the crates tumble against each other. Crate 5, for
    // one, starts at (1.4, 6.5, 0.3), turned by 35 and 65 degrees, with mass 3.
    o.placement().setPosition({(i % 3) * 0.7f, 1.0f + i * 1.1f, (i % 4) * 0.3f});
    o.placement().setEulerAngles({i * 7.0f, i * 13.0f, 0});
    o.addComponent<BoxCollider>();
    o.addComponent<RigidBody>().mass = 1.0f + static_cast<float>(i % 3);
    crates.push_back(&o);
  }
  std::vector<Vector3> out;
  for (int f = 0; f < 240; ++f) {
    if (f == 30) crates[3]->getComponent<RigidBody>()->addForce({50, 0, 0});
    world.frame(1.0f / 60.0f);
  }
  for (auto* o : crates) out.push_back(o->placement().position());
  return out;
}

TEST(PhysicsDeterminism, TheSameInputGivesTheSamePositionsBitForBit) {
  auto a = pileUp();
  auto b = pileUp();
  ASSERT_EQ(a.size(), b.size());
  // Comparing bytes is stricter than == on floats, which takes 0 and -0 as equal. The sizes are
  // checked first because memcmp reads the same length from both.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)), 0);
}

}  // namespace
}  // namespace hw::test
