// Sphere overlaps against boxes, spheres, capsules and box sets, and the player capsule
// against box volumes, placed and turned, at the boundaries where a direct test could part
// from Bullet's general convex test: faces just touched, edges and corners (which Bullet
// rounds by the box's collision margin, 0.04).
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace hw::test {
namespace {

// Picks the collider that the overlap test adds to a case's object, and with it how the case's
// size is read.
enum class Kind { Box, Sphere, Capsule, BoxSet };

struct OverlapCase {
  const char* name;
  Kind kind;
  Vector3 euler;  // the object's rotation in degrees
  // A box set leaves this empty, as its boxes are written out in the test itself.
  Vector3 size;   // box size; sphere (radius); capsule (radius, height)
  // Added to the object's position along the world's axes, not turned with the object. A case that
  // means a point in the box's own frame therefore has to apply the rotation itself, as the turned
  // edge cases do.
  Vector3 probe;  // sphere centre relative to the object
  float radius;
  bool touches;  // as Bullet's general convex test found it
};

// Each part of a unit vector along a cube's diagonal: adding d * kDiag to all three coordinates of
// a corner gives a point at distance d from it.
const float kDiag = 1.0f / std::sqrt(3.0f);
// The same for two axes, leading straight out from an edge.
const float kEdge = 1.0f / std::sqrt(2.0f);

const OverlapCase kCases[] = {
    {"inside", Kind::Box, {}, {2, 2, 2}, {0.2f, 0.1f, 0}, 0.1f, true},
    {"centre far inside a big box", Kind::Box, {}, {20, 20, 20}, {3, 2, 1}, 0.01f, true},
    {"face overlapped", Kind::Box, {}, {2, 2, 2}, {1.4f, 0, 0}, 0.5f, true},
    {"face just missed", Kind::Box, {}, {2, 2, 2}, {1.51f, 0, 0}, 0.5f, false},
    {"face y just missed", Kind::Box, {}, {2, 1, 2}, {0.3f, 1.0f + 0.5f + 1e-3f, 0.2f}, 0.5f, false},
    {"face y just overlapped", Kind::Box, {}, {2, 1, 2}, {0.3f, 1.0f - 1e-3f, 0.2f}, 0.5f, true},
    {"edge, inside the rounding", Kind::Box, {}, {2, 2, 2}, {1 + 0.49f * kEdge, 1 + 0.49f * kEdge, 0}, 0.5f, false},
    {"edge, past the rounding", Kind::Box, {}, {2, 2, 2}, {1 + 0.48f * kEdge, 1 + 0.48f * kEdge, 0}, 0.5f, true},
    {"corner, inside the rounding",
     Kind::Box,
     {},
     {2, 2, 2},
     {1 + 0.48f * kDiag, 1 + 0.48f * kDiag, 1 + 0.48f * kDiag},
     0.5f,
     false},
    {"corner, past the rounding",
     Kind::Box,
     {},
     {2, 2, 2},
     {1 + 0.46f * kDiag, 1 + 0.46f * kDiag, 1 + 0.46f * kDiag},
     0.5f,
     true},
    {"yawed box, its corner", Kind::Box, {0, 45, 0}, {2, 2, 2}, {std::sqrt(2.0f) + 0.45f, 0, 0}, 0.5f, true},
    {"yawed box, past its corner", Kind::Box, {0, 45, 0}, {2, 2, 2}, {std::sqrt(2.0f) + 0.52f, 0, 0}, 0.5f, false},
    {"yawed box, its face's old corner", Kind::Box, {0, 45, 0}, {2, 2, 2}, {1.2f, 0, 1.2f}, 0.3f, false},
    {"turned box, edge past the rounding",
     Kind::Box,
     {30, 20, 10},
     {1, 3, 0.5f},
     Quaternion::euler(30, 20, 10) * Vector3{0.8f, 1.8f, 0},
     0.45f,
     true},
    {"turned box, edge inside the rounding",
     Kind::Box,
     {30, 20, 10},
     {1, 3, 0.5f},
     Quaternion::euler(30, 20, 10) * Vector3{0.8f, 1.8f, 0},
     0.43f,
     false},
    {"turned box, beside", Kind::Box, {30, 20, 10}, {1, 3, 0.5f}, {1.6f, 0.2f, 0.9f}, 0.4f, false},
    {"thin box, margin shrunk", Kind::Box, {}, {2, 0.1f, 2}, {0, 0.05f + 0.3f - 1e-3f, 0}, 0.3f, true},
    {"thin box, above", Kind::Box, {}, {2, 0.1f, 2}, {0, 0.05f + 0.3f + 1e-3f, 0}, 0.3f, false},
    {"sphere, touching", Kind::Sphere, {}, {1, 0, 0}, {1.49f, 0, 0}, 0.5f, true},
    {"sphere, apart", Kind::Sphere, {}, {1, 0, 0}, {1.0f, 1.0f, 0.6f}, 0.5f, false},
    {"capsule, side", Kind::Capsule, {}, {0.5f, 2, 0}, {0.95f, 0.3f, 0}, 0.5f, true},
    {"capsule, beyond the cap", Kind::Capsule, {}, {0.5f, 2, 0}, {0, 2.02f, 0}, 0.5f, false},
    {"lying capsule, side", Kind::Capsule, {0, 0, 90}, {0.5f, 2, 0}, {0.6f, 0.98f, 0}, 0.5f, true},
    {"box set, second box", Kind::BoxSet, {0, 30, 0}, {}, {0, 0.2f, 4}, 0.2f, true},
    {"box set, between", Kind::BoxSet, {0, 30, 0}, {}, {0, 0, 1.5f}, 0.2f, false},
};

class DirectShapeTests : public PhysicsTest {};

TEST_F(DirectShapeTests, DirectTestAgreesWithTheGeneralConvexTest) {
  std::vector<Vector3> origins;
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const OverlapCase& c = kCases[i];
    SceneObject& o = world.createObject(c.name);
    // Objects stand 20 apart so that a probe can meet no object but its own. The widest box, 20
    // across in the second case, reaches 10 to either side, still well short of the neighbours'
    // probes.
    Vector3 origin{static_cast<float>(i) * 20.0f, 3, -7};
    origins.push_back(origin);
    o.placement().setPosition(origin);
    o.placement().setRotation(Quaternion::euler(c.euler));
    switch (c.kind) {
      case Kind::Box:
        o.addComponent<BoxCollider>().size = c.size;
        break;
      case Kind::Sphere:
        o.addComponent<SphereCollider>().radius = c.size.x;
        break;
      case Kind::Capsule: {
        auto& k = o.addComponent<CapsuleCollider>();
        k.radius = c.size.x;
        k.height = c.size.y;
        break;
      }
      case Kind::BoxSet: {
        auto& m = o.addComponent<MeshCollider>();
        m.boxes = {{{0, 0, 0}, {2, 2, 2}, {}}, {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}}};
        // Turned back by the object's 30 degrees of yaw, so that in the world the second box sits
        // exactly 4 along z, where the case's probe looks for it. The probe at 1.5 falls in the
        // gap: the first box, turned, reaches about 1.15 along z, and the probe's radius adds 0.2.
        m.boxes[1].center = Quaternion::euler(0, -30, 0) * Vector3{0, 0, 4};
        // Called once both boxes are final, as they are edited in place.
        m.changed();
        break;
      }
    }
  }
  frames(1);
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const OverlapCase& c = kCases[i];
    // Room for more than the one expected hit, so a stray second collider shows up as a wrong
    // count.
    Collider* found[4] = {};
    int n = Physics::overlapSphere(world, origins[i] + c.probe, c.radius, found, 4);
    EXPECT_EQ(n, c.touches ? 1 : 0) << c.name;
    // Without a hit, found[0] is still null and must not be followed.
    if (n == 1) {
      EXPECT_EQ(found[0]->object().name(), c.name);
    }
  }
}

// The player capsule standing still beside a box volume, turned or not: whether the volume
// notices it, at the edges where the capsule's rounding and the box's margin decide.
struct VolumeCase {
  const char* name;
  Vector3 euler;   // the volume's rotation in degrees
  Vector3 size;    // the volume's size
  // Along the world's axes as well; the volume turns but the capsule stays upright.
  Vector3 offset;  // the capsule's centre relative to the volume
  bool touches;    // as Bullet's general convex test found it
};

// The capsule is 0.4 in radius and 1.8 high, so its cap centres lie 0.5 above and below its
// middle. Beside a volume of half width 0.5 the limit is 0.9, and above one of half height 1 it is
// 1.9. The yawed corner, rounded, reaches 0.46 * 1.414 + 0.04 = 0.69: at 0.707 + 0.38 the gap is
// 0.397 and it touches, at 0.707 + 0.42 it is 0.437 and it does not.
const VolumeCase kVolumes[] = {
    {"inside", {}, {1, 2, 1}, {0, 0, 0}, true},
    {"side overlapped", {}, {1, 2, 1}, {0.89f, 0, 0}, true},
    {"side missed", {}, {1, 2, 1}, {0.91f, 0, 0}, false},
    {"above, cap overlapping", {}, {1, 2, 1}, {0, 1.88f, 0}, true},
    {"above, cap clear", {}, {1, 2, 1}, {0, 1.91f, 0}, false},
    {"vertical edge, inside the rounding", {}, {1, 2, 1}, {0.5f + 0.39f * kEdge, 0, 0.5f + 0.39f * kEdge}, false},
    {"vertical edge, past the rounding", {}, {1, 2, 1}, {0.5f + 0.37f * kEdge, 0, 0.5f + 0.37f * kEdge}, true},
    {"top edge, cap inside the rounding", {}, {1, 2, 1}, {0.5f + 0.39f * kEdge, 1.5f + 0.39f * kEdge, 0}, false},
    {"top edge, cap past the rounding", {}, {1, 2, 1}, {0.5f + 0.37f * kEdge, 1.5f + 0.37f * kEdge, 0}, true},
    {"yawed, its corner", {0, 45, 0}, {1, 2, 1}, {kEdge + 0.38f, 0.3f, 0}, true},
    {"yawed, past its corner", {0, 45, 0}, {1, 2, 1}, {kEdge + 0.42f, 0.3f, 0}, false},
    {"tilted, below its low edge", {0, 0, 40}, {3, 0.5f, 3}, {0.2f, -2.2f, 0.1f}, false},
    {"tilted, its low side", {0, 0, 40}, {3, 0.5f, 3}, {0.3f, -0.6f, 0.1f}, true},
    {"thin plate, crossing", {90, 0, 0}, {2, 0.05f, 2}, {0.3f, 0.1f, 0.42f}, true},
    {"thin plate, beside", {90, 0, 0}, {2, 0.05f, 2}, {0.3f, 0.1f, 0.45f}, false},
};

TEST_F(DirectShapeTests, PlayerCapsuleAgainstVolumesAgreesWithTheGeneralConvexTest) {
  std::vector<ContactLog*> logs;
  for (size_t i = 0; i < std::size(kVolumes); ++i) {
    const VolumeCase& c = kVolumes[i];
    Vector3 origin{static_cast<float>(i) * 20.0f, 3, 40};
    SceneObject& v = box(c.name, origin, c.size, true);
    v.placement().setRotation(Quaternion::euler(c.euler));
    // All the capsules share the name Player, so each volume keeps its own log to tell the pairs
    // apart.
    logs.push_back(&v.addComponent<ContactLog>());
    SceneObject& player = world.createObject("Player");
    player.placement().setPosition(origin + c.offset);
    // Never moved by the test: the volume has to notice a capsule that merely stands there.
    auto& k = player.addComponent<CharacterCapsule>();
    k.radius = 0.4f;
    k.height = 1.8f;
  }
  // Two frames, so an enter that was reported again while the capsule stays inside would make the
  // count 2 and fail.
  frames(2);
  for (size_t i = 0; i < std::size(kVolumes); ++i)
    EXPECT_EQ(logs[i]->count("enter Player"), kVolumes[i].touches ? 1 : 0) << kVolumes[i].name;
}

}  // namespace
}  // namespace hw::test
