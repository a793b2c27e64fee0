// The house's colliders against the player's capsule: walked over a grid of every room's
// floor from the room's start point, the capsule never falls through a floor and never ends
// inside something solid, reaches most of each floor, and passes every doorway open at start
// both ways; every start point looks into its room and stands clear of the jumpscares live at
// load. Rooms and doorways come from content/house/rooms.json, which the house's
// generator writes beside the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/player/StartPoints.h"
#include "game/scares/JumpscareTrigger.h"

using namespace hw;

namespace {

class HouseColliders : public ::testing::Test {
 protected:
  World world;
  nlohmann::json rooms;
  CharacterCapsule* capsule = nullptr;

  void SetUp() override {
    world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/house.json");
    world.frame(1.0f / 60);
    std::ifstream in(std::string(HW_SOURCE_DIR) + "/content/house/rooms.json");
    rooms = nlohmann::json::parse(in);
    capsule = world.findFirst<CharacterCapsule>().get();
    ASSERT_NE(capsule, nullptr);
  }

  Vector3 feet() { return capsule->object().placement().position(); }
  void teleport(Vector3 p) { capsule->object().placement().setPosition(p); }

  // The top of the floor under (x, z) near `level`, or NaN over a hole or a step.
  float floorAt(float x, float level, float z) {
    auto hit = Physics::raycast(world, Vector3(x, level + 2.0f, z), Vector3(0, -1, 0), 3.0f,
                                LayerMask(~LayerMask::of(10).value), QueryTriggers::Ignore);
    if (!hit || std::fabs(hit->point.y - level) > 0.05f) return NAN;
    return hit->point.y;
  }
  // Whether the standing capsule overlaps anything solid but itself.
  bool insideSomething() {
    Vector3 p = feet();
    for (float up : {capsule->radius + 0.1f, capsule->height / 2, capsule->height - capsule->radius - 0.1f})
      if (Physics::checkSphere(world, p + Vector3(0, up, 0), capsule->radius - 0.08f,
                               LayerMask(~LayerMask::of(10).value), QueryTriggers::Ignore))
        return true;
    return false;
  }
  // Walks the capsule towards `to` in small steps with gravity, as the movement does.
  void walk(Vector3 to) {
    for (int i = 0; i < 120; ++i) {
      Vector3 d = to - feet();
      d.y = 0;
      float len = std::sqrt(d.x * d.x + d.z * d.z);
      if (len < 0.05f) break;
      Vector3 stepv = d * (std::min(0.2f, len) / len);
      capsule->move(Vector3(stepv.x, -0.3f, stepv.z));
    }
    capsule->move(Vector3(0, -0.5f, 0));
  }
  bool near(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z) < 0.3f; }
};

TEST_F(HouseColliders, EveryFloorIsWalkedWithoutFallingThroughOrEndingInsideAWall) {
  const float spacing = 1.5f;
  for (auto& room : rooms["rooms"]) {
    const std::string name = room["name"];
    SCOPED_TRACE(name);
    const float level = room["floor"], x0 = room["x"][0], x1 = room["x"][1], z0 = room["z"][0], z1 = room["z"][1];
    ASSERT_TRUE(putPlayerAt(world, name));
    walk(feet());
    ASSERT_FALSE(insideSomething()) << "the start point is free";
    // Cells of the grid with floor at the room's level under them; the grid runs on past the
    // room's edges, where the cells without that floor are only stepped into: a corner that no
    // room's rectangle holds is floored too, or walled off.
    std::vector<Vector3> cells, holes;
    for (float x = x0 + 0.8f - 2 * spacing; x <= x1 - 0.7f + 2 * spacing; x += spacing)
      for (float z = z0 + 0.8f - 2 * spacing; z <= z1 - 0.7f + 2 * spacing; z += spacing) {
        bool inside = x >= x0 + 0.8f && x <= x1 - 0.7f && z >= z0 + 0.8f && z <= z1 - 0.7f;
        if (std::isnan(floorAt(x, level, z)))
          holes.push_back({x, level, z});
        else if (inside)
          cells.push_back({x, level, z});
      }
    if (cells.empty()) continue;
    // From every reached cell, try to walk to the unreached ones next to it.
    std::vector<Vector3> reached{feet()};
    std::vector<bool> got(cells.size(), false);
    for (size_t r = 0; r < reached.size(); ++r)
      for (size_t c = 0; c < cells.size(); ++c) {
        // The start point stands in the doorway, a little further from the first cells.
        float reach = r == 0 ? 4.5f : spacing * 1.5f;
        if (got[c] || std::hypot(cells[c].x - reached[r].x, cells[c].z - reached[r].z) > reach) continue;
        teleport(reached[r]);
        walk(cells[c]);
        Vector3 p = feet();
        auto below = Physics::raycast(world, p + Vector3(0, 1.5f, 0), Vector3(0, -1, 0), 20.0f,
                                      LayerMask(~LayerMask::of(10).value), QueryTriggers::Ignore);
        EXPECT_TRUE(below && p.y >= below->point.y - 0.05f)
            << "fell through near " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_FALSE(insideSomething()) << "ended inside something near " << p.x << ", " << p.z;
        if (near(p, cells[c])) {
          got[c] = true;
          reached.push_back(p);
        }
      }
    // Stepping from a reached cell into a cell without floor ends on something (a stair, the
    // floor next door, against a wall), not in a fall.
    for (auto& hole : holes)
      for (auto& from : reached) {
        if (std::hypot(hole.x - from.x, hole.z - from.z) > spacing * 1.5f) continue;
        teleport(from);
        walk(hole);
        for (int i = 0; i < 10; ++i) capsule->move(Vector3(0, -0.5f, 0));
        EXPECT_GT(feet().y, level - 2.0f) << "fell through a hole near " << hole.x << ", " << hole.z << " from "
                                          << from.x << ", " << from.z << ": " << feet().y;
        break;
      }
    // Furniture covers some cells; a room with only a few has too few to count.
    size_t count = std::count(got.begin(), got.end(), true);
    if (cells.size() >= 8) {
      EXPECT_GE(count * 10, cells.size() * 6) << count << " of " << cells.size() << " cells reached";
    }
  }
}

TEST_F(HouseColliders, EveryStartPointLooksIntoItsRoomAndStandsClearOfItsScares) {
  for (auto& room : rooms["rooms"]) {
    const std::string name = room["name"];
    SCOPED_TRACE(name);
    ASSERT_TRUE(putPlayerAt(world, name));
    walk(feet());
    // Level from the eye, the view runs some way into the room before it meets a wall.
    Vector3 eye = feet() + Vector3(0, 3.4f, 0);
    Vector3 ahead = capsule->object().placement().forward();
    auto hit = Physics::raycast(world, eye, ahead, 4.0f, LayerMask(~LayerMask::of(10).value), QueryTriggers::Ignore);
    EXPECT_FALSE(hit) << "the view meets " << hit->object->name() << " " << hit->distance << " ahead";
    // Standing there does not set off a jumpscare before anyone has looked.
    for (float up : {capsule->radius, capsule->height / 2, capsule->height - capsule->radius}) {
      Collider* found[16];
      int n = Physics::overlapSphere(world, feet() + Vector3(0, up, 0), capsule->radius, found, 16,
                                     LayerMask(~LayerMask::of(10).value), QueryTriggers::Collide);
      for (int i = 0; i < n; ++i)
        EXPECT_FALSE(found[i]->object().getComponent<JumpscareTrigger>())
            << "inside the volume " << found[i]->object().name();
    }
  }
}

TEST_F(HouseColliders, EveryDoorwayOpenAtStartIsPassableBothWays) {
  for (auto& door : rooms["doorways"]) {
    SCOPED_TRACE(door["wall"].get<std::string>());
    Vector3 a(door["from"][0], door["from"][1], door["from"][2]);
    Vector3 b(door["to"][0], door["to"][1], door["to"][2]);
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      teleport(from + Vector3(0, 0.5f, 0));
      walk(from);
      walk(to);
      EXPECT_TRUE(near(feet(), to)) << "stopped at " << feet().x << ", " << feet().y << ", " << feet().z;
    }
  }
}

}  // namespace
