// The house as drawn: a textured built-in box spreads one repeat of its texture over each
// face, whatever its size, so a long plain piece (a rail, a shelf, a path) shows its grain
// stretched unless its material lays the texture on in world space; and a lamp lights the
// shells of its own storey, not those of the rooms above or below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace hw;

namespace {

TEST(HouseLooks, LongTexturedBoxesTileTheirTexture) {
  World world;
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/house.json");
  std::vector<Ref<MeshRenderer>> renderers;
  world.findAll(renderers, true);
  ASSERT_FALSE(renderers.empty());
  std::string stretched;
  for (auto& r : renderers) {
    if (r->model || r->mesh != PrimitiveKind::Box) continue;
    const Material* m = r->material.get();
    const bool textured = m ? m->texture != nullptr : r->texture != nullptr;
    if (!textured || (m && m->worldUv > 0)) continue;
    const Vector3 s = r->object().placement().lossyScale();
    // Up to a repeat of about four units still reads as the surface it is.
    if (std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) > 4.0f) stretched += " " + r->object().name();
  }
  EXPECT_EQ(stretched, "");
}

struct Box {
  Vector3 lo, hi;
};

// The world-axis bounds of a renderer's mesh.
Box boundsOf(const MeshRenderer& r) {
  Vector3 c, size;
  r.currentMesh()->bounds(c, size);
  Matrix4x4 m = r.object().placement().localToWorldMatrix();
  Box b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
  for (int k = 0; k < 8; ++k) {
    Vector3 corner(c.x + size.x * ((k & 1) ? 0.5f : -0.5f), c.y + size.y * ((k & 2) ? 0.5f : -0.5f),
                   c.z + size.z * ((k & 4) ? 0.5f : -0.5f));
    Vector3 p = m.multiplyPoint3x4(corner);
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
  }
  return b;
}

float distanceTo(const Box& b, Vector3 p) {
  Vector3 d(std::max({b.lo.x - p.x, 0.0f, p.x - b.hi.x}), std::max({b.lo.y - p.y, 0.0f, p.y - b.hi.y}),
            std::max({b.lo.z - p.z, 0.0f, p.z - b.hi.z}));
  return d.magnitude();
}

// Each case's lamp is in range of the room's shell; only its zone decides whether it lights it.
TEST(HouseLooks, ALampLightsTheShellsOfItsOwnStoreyOnly) {
  World world;
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/house.json");
  std::vector<Ref<Light>> lights;
  world.findAll(lights, true);
  std::vector<Ref<MeshRenderer>> renderers;
  world.findAll(renderers, true);
  struct Case {
    const char* lamp;
    const char* room;
    bool lit;
  } cases[] = {
      {"DiningChandelier", "DiningRoom", true},
      {"DiningChandelier", "MirasRoom", false},
      {"LivingCeilingLight", "LivingRoom", true},
      {"LivingCeilingLight", "VesnasRoom", false},
      {"HallChandelier", "Hall", true},
      {"HallChandelier", "Corridor", false},
      {"KitchenBulb", "Kitchen", true},
      {"KitchenBulb", "Nursery", false},
      {"KitchenBulb", "Bathroom", false},
      {"StudyDeskLamp", "MasterBedroom", false},
      {"AtticCandle1", "Attic", true},
      {"AtticCandle1", "VesnasRoom", false},
      {"VesnaCandle", "VesnasRoom", true},
      {"VesnaCandle", "Attic", false},
      {"CellarStairBulb", "CellarStairs", true},
      {"PantryBulb", "Pantry", true},
      {"StairFootBulb", "StairFoot", true},
  };
  for (const Case& c : cases) {
    // The lamp's Light is on its object or on the object's child "Light" (a candle's).
    Light* lamp = nullptr;
    for (auto& l : lights) {
      const SceneObject& o = l->object();
      Placement* up = o.placement().parent();
      if (o.name() == c.lamp || (up && o.name() == "Light" && up->object().name() == c.lamp)) lamp = &*l;
    }
    ASSERT_NE(lamp, nullptr) << c.lamp;
    EXPECT_TRUE(lamp->hasZone()) << c.lamp;
    const Vector3 at = lamp->placement().position();
    bool inRange = false, lit = false;
    const std::string piece = " " + std::string(c.room) + "_";
    for (auto& r : renderers) {
      const std::string& name = r->object().name();
      if (name.rfind("Shell ", 0) != 0 || name.find(piece) == std::string::npos || !r->currentMesh()) continue;
      const Box b = boundsOf(*r);
      if (distanceTo(b, at) >= lamp->range) continue;
      inRange = true;
      lit |= lamp->zoneHolds((b.lo + b.hi) * 0.5f);
    }
    EXPECT_TRUE(inRange) << c.lamp << " and " << c.room << ": out of range, the case shows nothing";
    EXPECT_EQ(lit, c.lit) << c.lamp << " on " << c.room;
  }
}

// Every face of the shells of a room of the house on its own storey (what a room's walls,
// floor and ceiling show into it) lies in a zone of that storey's lamps and in none of another
// storey's: a face outside its own stays dark under its lamps, one in another's takes them.
TEST(HouseLooks, EachRoomsShellLiesInItsOwnStoreysZones) {
  World world;
  world.loadSceneNow(std::string(HW_SOURCE_DIR) + "/content/scenes/house.json");
  std::vector<Ref<Light>> lights;
  world.findAll(lights, true);
  std::vector<const Light*> zones;  // one lamp of each zone
  for (auto& l : lights) {
    if (!l->hasZone()) continue;
    bool seen = false;
    for (const Light* z : zones)
      seen |= (z->zoneCenter - l->zoneCenter).magnitude() + (z->zoneSize - l->zoneSize).magnitude() < 1e-4f;
    if (!seen) zones.push_back(&*l);
  }
  ASSERT_GE(zones.size(), 4u);
  std::ifstream in(std::string(HW_SOURCE_DIR) + "/content/house/rooms.json");
  const nlohmann::json rooms = nlohmann::json::parse(in);
  std::map<std::string, float> floorOf;
  for (const auto& r : rooms["rooms"]) floorOf[r["name"].get<std::string>()] = r["floor"].get<float>();
  const std::map<std::string, float> storeyOf = {{"cellar", -6.5f}, {"ground", 0}, {"upper", 6.5f}, {"attic", 13}};
  std::vector<Ref<MeshRenderer>> renderers;
  world.findAll(renderers, true);
  int pieces = 0;
  for (auto& r : renderers) {
    // "Shell <storey> <room>_<column>_<row>"
    const std::string& name = r->object().name();
    if (name.rfind("Shell ", 0) != 0 || !r->currentMesh()) continue;
    const size_t space = name.find(' ', 6), cut = name.rfind('_', name.rfind('_') - 1);
    auto storey = storeyOf.find(name.substr(6, space - 6));
    auto room = floorOf.find(name.substr(space + 1, cut - space - 1));
    if (storey == storeyOf.end() || room == floorOf.end() || room->second != storey->second) continue;
    if (room->first == "Porch" || room->first == "Garden") continue;  // the garden's lamps keep no zone
    // Each face: a piece of a long mesh is lit by the zone that holds the centre of its faces'
    // bounds, so faces all in one zone make every piece of them lit by that zone alone.
    const Mesh& mesh = *r->currentMesh();
    const Matrix4x4 m = r->object().placement().localToWorldMatrix();
    const std::vector<Vector3>& v = mesh.vertices();
    const std::vector<uint32_t>& t = mesh.triangles();
    std::string fault;
    for (size_t i = 0; i + 2 < t.size() && fault.empty(); i += 3) {
      const Vector3 centre = m.multiplyPoint3x4((v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) * (1.0f / 3));
      bool own = false, other = false;
      for (const Light* z : zones)
        if (z->zoneHolds(centre)) (z->zoneHolds({centre.x, storey->second + 1, centre.z}) ? own : other) = true;
      if (!own || other)
        fault = "a face at " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " " +
                std::to_string(centre.z) + (own ? " in another storey's zone too" : " in no zone of its storey");
    }
    EXPECT_EQ(fault, "") << name;
    ++pieces;
  }
  EXPECT_GT(pieces, 100);
}

}  // namespace
