// Meshes, materials and scene data, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"

namespace hw {
namespace {

// Sharing decides the shading: a vertex used by one triangle takes that triangle's normal, and one
// used by several takes a unit blend of theirs.
TEST(MeshTest, NormalsAreFlatWhenNoVertexIsSharedAndAveragedWhenShared) {
  // Two triangles folded along the x axis: one in the floor, one in a wall.
  Mesh flat;
  // The fold's two ends, (0,0,0) and (1,0,0), are listed twice, so the triangles have no index in
  // common. The first lies in y = 0 and the second in z = 0, which gives normals along y and z.
  flat.setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  flat.setTriangles({0, 1, 2, 3, 4, 5});
  flat.recalculateNormals();
  Vector3 floorN = flat.normals()[0], wallN = flat.normals()[3];
  // Only the axis is checked here; the absolute value leaves the sign, which follows the winding,
  // open.
  EXPECT_NEAR(std::fabs(floorN.y), 1, 1e-6f);
  EXPECT_NEAR(std::fabs(wallN.z), 1, 1e-6f);
  EXPECT_EQ(flat.normals()[1], floorN);
  EXPECT_EQ(flat.normals()[5], wallN);

  Mesh shared;
  // Vertices 0 and 2 now serve both triangles. Unit normals along y and z blend to about 0.707 in
  // each. Both triangles have the same area, so this cannot tell area weighting from a plain
  // average.
  shared.setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}});
  shared.setTriangles({0, 1, 2, 0, 2, 3});
  shared.recalculateNormals();
  Vector3 edge = shared.normals()[0];
  EXPECT_NEAR(edge.magnitude(), 1, 1e-5f);
  EXPECT_NEAR(std::fabs(edge.y), std::fabs(edge.z), 1e-5f);  // halfway between floor and wall
}

TEST(MeshTest, RecalculatingSkipsIndicesOutsideTheVertexList) {
  Mesh m;
  m.setVertices({{0, 0, 0}, {1, 0, 0}});
  // Index 5 lies past the two vertices, so the only triangle is unusable and no vertex gets a
  // contribution.
  m.setTriangles({0, 1, 5});
  m.recalculateNormals();
  ASSERT_EQ(m.normals().size(), 2u);
  // With nothing to sum, normalising must not divide by zero into NaN. Any finite value passes.
  EXPECT_TRUE(m.normals()[0].isFinite());
}

TEST(MeshTest, PrimitivesFaceOutwardAndHaveUnitBounds) {
  // Sizes are full extents, not half: the cylinder and capsule are 2 high, and the flat kinds have
  // a zero on their thin axis.
  struct Case {
    PrimitiveKind kind;
    Vector3 size;
  } cases[] = {{PrimitiveKind::Box, {1, 1, 1}},      {PrimitiveKind::Plane, {10, 0, 10}},
               {PrimitiveKind::Quad, {1, 1, 0}},     {PrimitiveKind::Sphere, {1, 1, 1}},
               {PrimitiveKind::Cylinder, {1, 2, 1}}, {PrimitiveKind::Capsule, {1, 2, 1}}};
  for (auto c : cases) {
    auto mesh = Mesh::primitive(c.kind);
    ASSERT_TRUE(mesh);
    Vector3 centre, size;
    mesh->bounds(centre, size);
    EXPECT_NEAR(centre.magnitude(), 0, 1e-4f) << mesh->path;
    EXPECT_NEAR(size.x, c.size.x, 1e-3f) << mesh->path;
    EXPECT_NEAR(size.y, c.size.y, 1e-3f) << mesh->path;
    EXPECT_NEAR(size.z, c.size.z, 1e-3f) << mesh->path;
    // Every closed primitive's normals point away from its centre.
    if (c.kind == PrimitiveKind::Plane || c.kind == PrimitiveKind::Quad) continue;
    // The dot product with the position works as an outward test because the centre was just found
    // to be the origin. A box corner (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5. Flat kinds
    // are skipped since their vertices lie in a plane through the origin, where the product is 0
    // whichever way they face.
    for (size_t i = 0; i < mesh->vertices().size(); ++i)
      ASSERT_GE(Vector3::dot(mesh->normals()[i], mesh->vertices()[i]), 0) << mesh->path << " vertex " << i;
  }
  // The quad's facing is pinned here because the loop above passes over it.
  EXPECT_EQ(Mesh::primitive(PrimitiveKind::Quad)->normals()[0], Vector3(0, 0, -1));
}

TEST(MeshTest, MeshLocalBoundsForColliders) {
  World world;
  SceneObject& o = world.createObject("Thing");
  Vector3 c, s;
  // Without a renderer there is nothing to measure, and the result is false rather than an empty
  // box.
  EXPECT_FALSE(meshLocalBounds(o, c, s));
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = PrimitiveKind::Cylinder;
  ASSERT_TRUE(meshLocalBounds(o, c, s));
  EXPECT_NEAR(s.y, 2, 1e-4f);
  r.mesh = PrimitiveKind::Custom;  // no mesh given
  EXPECT_FALSE(meshLocalBounds(o, c, s));
}

TEST(MaterialTest, PropertiesByIdAndKeywordsStayUntilChanged) {
  // An id belongs to the name, not to a material: it is obtained before one exists here, and
  // asking again gives the same number.
  int amount = Material::propertyId("_Amount");
  EXPECT_EQ(Material::propertyId("_Amount"), amount);
  EXPECT_NE(Material::propertyId("_Pixel"), amount);
  Material m;
  // A float that was never set reads as 0.
  EXPECT_EQ(m.getFloat(amount), 0);
  m.setFloat(amount, 0.25f);
  // Written by name and read back by id below, so both routes must reach the same entry.
  m.setVector("_Pixel", {0.1f, 0.2f, 0, 0});
  EXPECT_EQ(m.getFloat(amount), 0.25f);
  EXPECT_EQ(m.getVector(Material::propertyId("_Pixel")).y, 0.2f);
  m.enableKeyword("FRAME");
  // Enabling twice keeps one entry, so the single disable further down is enough to switch it off.
  m.enableKeyword("FRAME");
  EXPECT_TRUE(m.isKeywordEnabled("FRAME"));
  EXPECT_EQ(m.keywords().size(), 1u);
  // Disabling a keyword that is not on leaves the others alone.
  m.disableKeyword("PIXEL");
  EXPECT_TRUE(m.isKeywordEnabled("FRAME"));
  m.disableKeyword("FRAME");
  EXPECT_FALSE(m.isKeywordEnabled("FRAME"));
}

TEST(MaterialTest, BadMaterialFilesNameTheFileAndField) {
  auto dir = std::filesystem::temp_directory_path() / "hushwood-render-materials";
  std::filesystem::create_directories(dir);
  // Names given to the loader resolve against this root, so the files written below load by bare
  // name.
  assets::setContentRoot(dir.string());
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {{R"({"shader": "Shiny"})", "\"shader\""},
               {R"({"color": [1, "x", 0]})", "\"color\""},
               {R"({"floats": {"_Amount": "lots"}})", "\"_Amount\""},
               {R"({"colour": [1, 1, 1]})", "unknown field \"colour\""},
               {R"({"shader": )", "not valid JSON"}};
  int n = 0;
  for (auto c : cases) {
    // Each case gets its own file, bad0.json to bad4.json, so the name looked for in the message
    // belongs to that case alone.
    std::string name = "bad" + std::to_string(n++) + ".json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load.
    std::ofstream(dir / name) << c.text;
    try {
      assets::load<Material>(name);
      // Reached only when the load did not throw.
      ADD_FAILURE() << c.text;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // A sound file shows that the same fields do arrive when well formed. 0.5 is exact in binary, so
  // plain equality holds.
  std::ofstream(dir / "glitch.json") << R"({"shader": "Glitch", "floats": {"_Amount": 0.5}, "keywords": ["PIXEL"]})";
  auto glitch = assets::load<Material>("glitch.json");
  EXPECT_EQ(glitch->shader, ShaderKind::Glitch);
  EXPECT_EQ(glitch->getFloat(Material::propertyId("_Amount")), 0.5f);
  EXPECT_TRUE(glitch->isKeywordEnabled("PIXEL"));
  // The root outlives this test, so it is put back for those that run after it in the same
  // process.
  assets::setContentRoot(HW_SOURCE_DIR "/content");
}

TEST(SceneTest, SampleRoomLoadsHeadlessWithItsCameraLightsAndOutline) {
  World world;
  world.loadSceneNow(HW_SOURCE_DIR "/content/scenes/samples/dark_room.json");
  auto cam = Camera::main(world);
  // Stops the test here if there is no main camera, before the pointer is used.
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->fieldOfView(), 60);
  std::vector<Ref<Light>> lights;
  world.findAll(lights);
  EXPECT_EQ(lights.size(), 2u);
  auto outline = world.find("Music Box")->getComponent<Outline>();
  ASSERT_TRUE(outline);
  EXPECT_TRUE(outline->shows());
  EXPECT_TRUE(renderSettings(world).fog);
  for (int i = 0; i < 3; ++i) world.frame(1.0f / 60);  // nothing to draw on, nothing breaks
}

TEST(QualityTest, LevelsClampAndDecideLightsPerObject) {
  World world;
  // A new world starts at the middle level.
  EXPECT_EQ(qualityLevel(world), 1);
  EXPECT_EQ(maxLightsPerObject(world), 4);
  // Requests outside 0 to 2 go to the nearest end: -3 becomes 0 and 7 becomes 2. The limits are 2,
  // 4 and 6 lights for levels 0, 1 and 2.
  struct Case {
    int set, level, lights;
  } cases[] = {{0, 0, 2}, {2, 2, 6}, {-3, 0, 2}, {7, 2, 6}, {1, 1, 4}};
  // The cases share one world, so each also checks that the level before it leaves nothing behind.
  for (auto c : cases) {
    setQualityLevel(world, c.set);
    EXPECT_EQ(qualityLevel(world), c.level);
    EXPECT_EQ(maxLightsPerObject(world), c.lights);
  }
}

}  // namespace
}  // namespace hw
