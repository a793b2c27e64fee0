// The house as drawn: a textured built-in box spreads one repeat of its texture over each
// face, whatever its size, so a long plain piece (a rail, a shelf, a path) shows its grain
// stretched unless its material lays the texture on in world space.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/World.h"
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

}  // namespace
