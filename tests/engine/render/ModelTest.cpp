// Model files (glTF) read headless: what they become, and how broken ones fail.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "core/Log.h"
#include "core/SceneLoader.h"
#include "core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageFiles.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/TinyGltf.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

class ModelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs them side by side.
    dir = fs::temp_directory_path() /
          (std::string("hushwood-render-models-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    assets::setContentRoot(dir.string());
  }
  void TearDown() override { assets::setContentRoot(HW_SOURCE_DIR "/content"); }
  fs::path dir;
};

TEST_F(ModelFixture, ASquareComesIntoTheEngineSpaceWithItsMaterial) {
  test::TinyGltf square;
  square.colors = {0.25f, 0.25f, 0.25f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.25f, 0.25f, 0.25f, 1};
  square.material = {{"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.5, 0.5, 1}}, {"roughnessFactor", 0.8}}},
                     {"emissiveFactor", {1, 0.5, 0}},
                     {"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 2}}}}}};
  square.write(dir / "square.gltf");
  auto model = assets::load<Model>("square.gltf");
  const Mesh& mesh = *model->mesh;
  ASSERT_EQ(mesh.vertices().size(), 4u);
  // Mirrored in x into the left-handed space; texture rows counted from the bottom.
  EXPECT_EQ(mesh.vertices()[1], Vector3(-0.5f, -0.5f, 0));
  EXPECT_EQ(mesh.uv()[0], Vector2(0, 0));
  EXPECT_EQ(mesh.uv()[3], Vector2(0, 1));
  EXPECT_EQ(mesh.normals()[0], Vector3(0, 0, -1));
  ASSERT_EQ(mesh.colors().size(), 4u);
  EXPECT_FLOAT_EQ(mesh.colors()[0].r, 0.25f);
  // Front faces wound clockwise as the camera (at -z, looking along +z) sees them.
  const auto& t = mesh.triangles();
  Vector3 a = mesh.vertices()[t[0]], b = mesh.vertices()[t[1]], c = mesh.vertices()[t[2]];
  EXPECT_LT(Vector3::cross(b - a, c - a).z, 0);
  ASSERT_EQ(mesh.submeshes().size(), 1u);
  ASSERT_EQ(model->materials.size(), 1u);
  const Material& m = *model->materials[0];
  // Linear factors become display colours like every other colour of the engine.
  EXPECT_NEAR(m.color.r, std::pow(0.5f, 1 / 2.2f), 1e-4f);
  EXPECT_NEAR(m.emission.r, std::pow(2.0f, 1 / 2.2f), 1e-4f);
  EXPECT_NEAR(m.emission.b, 0, 1e-6f);
  EXPECT_FLOAT_EQ(m.roughness, 0.8f);
  EXPECT_FALSE(m.seeThrough);
  // A renderer drawing the model has its bounds, for colliders.
  World world;
  auto& r = world.createObject("Chair").addComponent<MeshRenderer>();
  r.model = model;
  Vector3 centre, size;
  ASSERT_TRUE(meshLocalBounds(r.object(), centre, size));
  EXPECT_EQ(size, Vector3(1, 1, 0));
}

TEST_F(ModelFixture, PrimitivesOfOneMaterialShareAPart) {
  test::TinyGltf two;
  two.material = {{"name", "Paint"}, {"pbrMetallicRoughness", {{"metallicFactor", 0}}}};
  // The same square twice in one primitive list: two materials, then the first again.
  nlohmann::json j = two.json();
  nlohmann::json prim = j["meshes"][0]["primitives"][0];
  nlohmann::json other = prim;
  other["material"] = 1;
  j["meshes"][0]["primitives"] = {prim, other, prim};
  j["materials"].push_back({{"name", "Brass"}, {"pbrMetallicRoughness", {{"metallicFactor", 1}}}});
  std::ofstream(dir / "parts.gltf") << j.dump();
  auto model = assets::load<Model>("parts.gltf");
  ASSERT_EQ(model->mesh->submeshes().size(), 2u);
  EXPECT_EQ(model->mesh->submeshes()[0].indexCount, 12u);
  EXPECT_EQ(model->mesh->submeshes()[1].indexCount, 6u);
  EXPECT_EQ(model->mesh->vertices().size(), 12u);
  // Metal shines more than the default dielectric.
  EXPECT_GT(model->materials[1]->specular, model->materials[0]->specular);
}

// A model's mesh is built when first drawn or read; before that its bounds and parts are
// already those of the lists it will have, node transforms and the mirror into the engine's
// space included.
TEST_F(ModelFixture, AModelIsMeasuredBeforeItsMeshIsBuilt) {
  test::TinyGltf g;
  nlohmann::json j = g.json();
  nlohmann::json prim = j["meshes"][0]["primitives"][0];
  j["meshes"][0]["primitives"] = {prim, prim};
  j["nodes"][0]["translation"] = {2, 1, 0.5};
  j["nodes"][0]["rotation"] = {0, 0.3826834, 0, 0.9238795};  // 45 degrees about y
  j["nodes"][0]["scale"] = {1, 3, 1};
  std::ofstream(dir / "turned.gltf") << j.dump();
  auto model = assets::load<Model>("turned.gltf");
  const Mesh& mesh = *model->mesh;
  EXPECT_FALSE(mesh.listsHeld());
  EXPECT_FALSE(mesh.empty());
  ASSERT_EQ(mesh.submeshes().size(), 1u);
  EXPECT_EQ(mesh.submeshes()[0].indexCount, 12u);
  Vector3 centre, size;
  mesh.bounds(centre, size);
  EXPECT_FALSE(mesh.listsHeld());
  ASSERT_EQ(mesh.vertices().size(), 8u);
  EXPECT_EQ(mesh.triangles().size(), 12u);
  Vector3 lo = mesh.vertices()[0], hi = lo;
  for (Vector3 v : mesh.vertices()) {
    lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
    hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
  }
  EXPECT_EQ(centre, (lo + hi) * 0.5f);
  EXPECT_EQ(size, hi - lo);
  EXPECT_NEAR(centre.x, -2, 1e-5f);  // mirrored
  EXPECT_NEAR(size.y, 3, 1e-5f);
}

// Each broken file is refused with its name and the problem, and nothing of it is cached.
TEST_F(ModelFixture, BrokenModelsNameTheFileAndTheProblem) {
  auto variant = [](auto change) {
    test::TinyGltf g;
    nlohmann::json j = g.json();
    change(j);
    return j.dump();
  };
  struct Case {
    const char* name;
    std::string text;  // empty: no file at all
    const char* expected;
  } cases[] = {
      {"missing.glb", "", "does not exist"},
      {"truncated.gltf", R"({"asset": {"version": "2.0"}, "meshes": [)", "not a valid glTF file"},
      {"not_gltf.glb", "this is not a binary glTF", "not a valid glTF file"},
      {"no_texture.gltf", variant([](nlohmann::json& j) {
         j["images"] = {{{"uri", "wallpaper_missing.png"}}};
         j["textures"] = {{{"source", 0}}};
         j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {{"index", 0}};
       }),
       "the texture \"wallpaper_missing.png\" cannot be read"},
      {"draco.gltf", variant([](nlohmann::json& j) {
         j["extensionsUsed"] = {"KHR_draco_mesh_compression"};
         j["extensionsRequired"] = {"KHR_draco_mesh_compression"};
       }),
       "requires the extension KHR_draco_mesh_compression"},
      {"lines.gltf", variant([](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; }),
       "not made of triangles"},
      {"stray_index.gltf", variant([](nlohmann::json& j) {
         // The index accessor reads the positions' bytes as indices: far past four vertices.
         j["accessors"][j["meshes"][0]["primitives"][0]["indices"].get<int>()]["bufferView"] = 0;
       }),
       "points past the vertices"},
      {"short_buffer.gltf", variant([](nlohmann::json& j) { j["accessors"][0]["count"] = 400; }),
       "past the end of its buffer"},
      // The mesh is built on first use; what building it would meet is refused at load.
      {"short_normals.gltf", variant([](nlohmann::json& j) { j["accessors"][1]["count"] = 3; }),
       "attributes differ in length"},
      {"odd_indices.gltf", variant([](nlohmann::json& j) { j["accessors"].back()["count"] = 5; }),
       "not a multiple of three"},
      {"no_material.gltf", variant([](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["material"] = 3; }),
       "names a missing material"},
      {"no_accessor.gltf",
       variant([](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 9; }),
       "accessor index is out of range"},
      {"no_buffer_view.gltf", variant([](nlohmann::json& j) { j["accessors"][1]["bufferView"] = 9; }),
       "names a buffer view that is not in the file"},
      {"signed_uv.gltf", variant([](nlohmann::json& j) { j["accessors"][2]["componentType"] = 5122; }),
       "component type models do not use here"},
  };
  for (const Case& c : cases) {
    if (!c.text.empty()) std::ofstream(dir / c.name) << c.text;
    try {
      assets::load<Model>(c.name);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// What is not a regular file is refused at once, never read without end or waited on: a
// FIFO with no writer, an endless device, a folder named like a model.
TEST_F(ModelFixture, AModelThatIsNoFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir / "pipe.glb").c_str(), 0600), 0);
  fs::create_directories(dir / "folder.glb");
  struct Case {
    std::string path;
    const char* expected;
  } cases[] = {{"pipe.glb", "a FIFO"}, {"/dev/zero", "a device"}, {"folder.glb", "a folder"}};
  for (const Case& c : cases) {
    try {
      assets::load<Model>(c.path);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// One node alone is drawn in its own space, so its object stands on the node's pivot; the
// model tells every node's pivot in the engine's space. A name the file lacks, a name used
// twice or a node without triangles refuses the file.
TEST_F(ModelFixture, ANodeAloneStandsOnItsPivot) {
  test::TinyGltf g;
  nlohmann::json j = g.json();
  j["scenes"][0]["nodes"] = {0};
  j["nodes"] = {{{"name", "Door"}, {"children", {1, 2}}},
                {{"name", "Frame"}, {"mesh", 0}},
                {{"name", "Leaf"}, {"mesh", 0}, {"translation", {2, 1, 0}}, {"children", {3}}},
                {{"name", "Knob"}, {"mesh", 0}, {"translation", {0, 0, 0.5}}},
                {{"name", "Marker"}, {"translation", {0, 3, 0}}}};
  j["nodes"][0]["children"].push_back(4);
  std::ofstream(dir / "door.gltf") << j.dump();
  auto whole = assets::load<Model>("door.gltf");
  auto leaf = assets::load<Model>("door.gltf#Leaf");
  EXPECT_EQ(whole->mesh->vertices().size(), 12u);
  // The leaf and its knob, without the frame, about the leaf's own origin (x mirrored).
  ASSERT_EQ(leaf->mesh->vertices().size(), 8u);
  Vector3 centre, size;
  leaf->mesh->bounds(centre, size);
  EXPECT_TRUE(Vector3::approximatelyEqual(centre, {0, 0, 0.25f})) << centre.x << " " << centre.y << " " << centre.z;
  EXPECT_TRUE(Vector3::approximatelyEqual(size, {1, 1, 0.5f}));
  ASSERT_TRUE(leaf->node("Leaf") && leaf->node("Marker") && leaf->node("Knob"));
  EXPECT_EQ(leaf->node("Leaf")->position, Vector3(-2, 1, 0));
  EXPECT_EQ(leaf->node("Knob")->position, Vector3(-2, 1, 0.5f));
  EXPECT_EQ(whole->node("Marker")->position, Vector3(0, 3, 0));
  EXPECT_EQ(whole->nodes[static_cast<size_t>(whole->node("Knob")->parent)].name, "Leaf");
  // Placed on the pivot, the part lands where the whole model has it.
  std::vector<Vector3> all = whole->mesh->vertices();
  for (Vector3 v : leaf->mesh->vertices())
    EXPECT_NE(std::find(all.begin(), all.end(), v + leaf->node("Leaf")->position), all.end());

  j["nodes"][3]["name"] = "Leaf";
  std::ofstream(dir / "twice.gltf") << j.dump();
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {{"door.gltf#Lef", "has no node \"Lef\""},
               {"door.gltf#Marker", "node \"Marker\" holds no triangles"},
               {"door.gltf#", "names no node"},
               {"twice.gltf#Leaf", "2 nodes are named \"Leaf\""}};
  for (const Case& c : cases) {
    try {
      assets::load<Model>(c.path);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const AssetError& e) {
      std::string file = std::string(c.path).substr(0, std::string(c.path).find('#'));
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// The nodes of one file are read from one parse (the house's shell is a file per storey),
// yet each model has materials of its own, and a file written again is read again.
TEST_F(ModelFixture, NodesOfOneFileShareItsParseButNotTheirMaterials) {
  test::TinyGltf g;
  nlohmann::json j = g.json();
  j["scenes"][0]["nodes"] = {0, 1};
  j["nodes"] = {{{"name", "Hall"}, {"mesh", 0}}, {{"name", "Porch"}, {"mesh", 0}}};
  std::ofstream(dir / "shell.gltf") << j.dump();
  auto hall = assets::load<Model>("shell.gltf#Hall");
  auto porch = assets::load<Model>("shell.gltf#Porch");
  EXPECT_EQ(hall->mesh->vertices(), porch->mesh->vertices());
  ASSERT_EQ(hall->materials.size(), 1u);
  hall->materials[0]->color = Color{1, 0, 0, 1};
  EXPECT_NE(porch->materials[0]->color, hall->materials[0]->color);

  for (float& p : g.positions) p *= 2;
  nlohmann::json twice = g.json();
  twice["scenes"][0]["nodes"] = {0, 1, 2};
  twice["nodes"] = {
      {{"name", "Hall"}, {"mesh", 0}}, {{"name", "Porch"}, {"mesh", 0}}, {{"name", "Attic"}, {"mesh", 0}}};
  std::ofstream(dir / "shell.gltf") << twice.dump();
  assets::clearCache();
  auto grown = assets::load<Model>("shell.gltf#Porch");
  Vector3 centre, size;
  grown->mesh->bounds(centre, size);
  EXPECT_EQ(size, Vector3(2, 2, 0));
  EXPECT_TRUE(grown->node("Attic"));
}

// What the renderer cannot draw is drawn the plain way, and said once, naming the file.
TEST_F(ModelFixture, UnsupportedMaterialFeaturesFallBackAndSaySo) {
  test::TinyGltf g;
  g.material = {
      {"name", "Lace"}, {"alphaMode", "MASK"}, {"extensions", {{"KHR_materials_clearcoat", {{"clearcoatFactor", 1}}}}}};
  g.top = {{"extensionsUsed", {"KHR_materials_clearcoat"}}};
  // A texture read through the second coordinate set, from a picture next to the file.
  const unsigned char grey[4] = {128, 128, 128, 255};
  ASSERT_TRUE(images::writePng((dir / "grey.png").string(), 1, 1, grey));
  g.top["images"] = {{{"uri", "grey.png"}}};
  g.top["textures"] = {{{"source", 0}}};
  g.material["pbrMetallicRoughness"] = {{"baseColorTexture", {{"index", 0}, {"texCoord", 1}}}};
  g.write(dir / "lace.gltf");
  diagnostics().capture(true);
  auto model = assets::load<Model>("lace.gltf");
  diagnostics().capture(false);
  std::string said;
  for (auto& line : diagnostics().lines()) said += line + "\n";
  diagnostics().clear();
  EXPECT_NE(said.find("lace.gltf"), std::string::npos) << said;
  EXPECT_NE(said.find("KHR_materials_clearcoat is ignored"), std::string::npos) << said;
  EXPECT_NE(said.find("\"Lace\" cuts out by alpha; it is drawn opaque"), std::string::npos) << said;
  EXPECT_NE(said.find("texture coordinates 1; the first set is used"), std::string::npos) << said;
  ASSERT_TRUE(model->materials[0]->texture);
  EXPECT_TRUE(model->materials[0]->texture->repeat);
  EXPECT_EQ(model->materials[0]->texture->imageWidth, 1);
}

// A scene naming a broken model fails as a whole: the error names the scene, the object and
// the model, and the world keeps what it had.
TEST_F(ModelFixture, ASceneWithABrokenModelLoadsNothing) {
  test::TinyGltf g;
  g.write(dir / "chair.gltf");
  std::ofstream(dir / "table.gltf") << "{";
  auto scene = [&](const char* model) {
    fs::path file = dir / (std::string("scene_") + model + ".json");
    std::ofstream(file) << R"({"name": "Room", "objects": [
      {"name": "Chair", "components": [{"type": "MeshRenderer", "model": "chair.gltf"}]},
      {"name": "Table", "components": [{"type": "MeshRenderer", "model": ")"
                        << model << R"("}]}]})";
    return file.string();
  };
  World world;
  world.loadSceneNow(scene("chair.gltf"));
  ASSERT_TRUE(world.find("Table"));
  EXPECT_TRUE(world.find("Table")->getComponent<MeshRenderer>()->model);
  for (const char* bad : {"table.gltf", "nowhere.glb"}) {
    try {
      world.loadSceneNow(scene(bad));
      ADD_FAILURE() << bad;
    } catch (const SceneError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(bad), std::string::npos) << what;
      EXPECT_NE(what.find("Table"), std::string::npos) << what;
    }
    EXPECT_TRUE(world.find("Chair")) << "the scene loaded before stays";
  }
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

// The gallery shows every committed model, and each of them loads (its textures included).
TEST(GalleryTest, EveryModelLoadsAndStandsInTheGallery) {
  World world;
  world.loadSceneNow(HW_SOURCE_DIR "/content/scenes/samples/gallery.json");
  for (const auto& entry : std::filesystem::directory_iterator(HW_SOURCE_DIR "/content/models")) {
    if (entry.path().extension() != ".glb") continue;
    auto o = world.find(entry.path().stem().string());
    ASSERT_TRUE(o) << entry.path() << " is not in the gallery (python3 tools/scenes/make_gallery.py)";
    auto r = o->getComponent<MeshRenderer>();
    ASSERT_TRUE(r && r->model) << entry.path();
    EXPECT_FALSE(r->model->mesh->submeshes().empty()) << entry.path();
  }
}

}  // namespace
}  // namespace hw
