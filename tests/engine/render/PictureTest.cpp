// Rendered pictures, offscreen through EGL (no display needed).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/FileRead.h"
#include "core/Log.h"
#include "core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/ImageFiles.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/TinyGltf.h"

namespace hw {
namespace {

constexpr int W = 160, H = 120;

struct Rgb {
  int r, g, b;
};

class PictureFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformOptions o;
    o.mode = PlatformOptions::Offscreen;
    o.width = W;
    o.height = H;
    o.screenshotPath = (std::filesystem::temp_directory_path() / "hushwood-render-test.png").string();
    platform = Platform::create(world, o);
    if (!platform) GTEST_SKIP() << "no offscreen EGL context on this machine (SDL offscreen driver over EGL)";
    renderSettings(world).fog = false;
    SceneObject& c = world.createObject("Camera");
    c.setTag("MainCamera");
    camera = &c.addComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = Color::black();
  }
  void TearDown() override { platform.reset(); }
  // A new window and context for the same world, as after the game was sent to the background.
  void reopen(int width = W, int height = H) {
    platform.reset();
    PlatformOptions o;
    o.mode = PlatformOptions::Offscreen;
    o.width = width;
    o.height = height;
    platform = Platform::create(world, o);
    ASSERT_TRUE(platform);
  }

  MeshRenderer& box(Vector3 pos, Color color, bool unlit = true) {
    SceneObject& o = world.createObject("Box");
    o.placement().setPosition(pos);
    auto& m = o.addComponent<MeshRenderer>();
    m.color = color;
    m.unlit = unlit;
    return m;
  }
  // Renders one frame and returns its pixels (top row first).
  std::vector<unsigned char> frame() {
    world.frame(1.0f / 60);
    auto px = platform->readFrame();
    platform->present();
    return px;
  }
  // Pixel space: origin bottom-left.
  static Rgb at(const std::vector<unsigned char>& px, int x, int y) {
    size_t i = (static_cast<size_t>(H - 1 - y) * W + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  static int count(const std::vector<unsigned char>& px, bool (*pred)(Rgb)) {
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += pred({px[i], px[i + 1], px[i + 2]});
    return n;
  }

  World world;
  std::unique_ptr<Platform> platform;
  Camera* camera = nullptr;
};

TEST_F(PictureFixture, TheObjectAheadIsDrawnWhereTheCameraProjectsIt) {
  Vector3 pos{1.5f, 0.5f, 8};
  box(pos, {1, 0, 0});
  auto px = frame();
  Vector3 s = camera->worldToScreenPoint(pos);
  Rgb c = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_GT(c.r, 240);
  EXPECT_LT(c.g, 10);
  // The mirrored spot on the other side of the screen is background.
  Rgb other = at(px, W - 1 - static_cast<int>(s.x), H - 1 - static_cast<int>(s.y));
  EXPECT_LT(other.r + other.g + other.b, 10);
}

TEST_F(PictureFixture, OutlineColourAppearsOnlyWhileVisible) {
  MeshRenderer& m = box({0, 0, 6}, {0.1f, 0.1f, 0.6f});
  auto& outline = m.object().addComponent<Outline>();
  outline.color = {1, 1, 0, 1};
  auto yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 60; };
  struct Case {
    Outline::Mode mode;
    float width;
    bool shows;
  } cases[] = {{Outline::Mode::OutlineVisible, 5, true},
               {Outline::Mode::OutlineHidden, 0, false},
               {Outline::Mode::OutlineHidden, 5, false},
               {Outline::Mode::OutlineVisible, 0, false}};
  for (auto c : cases) {
    outline.mode = c.mode;
    outline.width = c.width;
    int n = count(frame(), yellow);
    if (c.shows)
      EXPECT_GT(n, 50) << c.width;
    else
      EXPECT_EQ(n, 0) << c.width;
  }
  // The object itself keeps its colour inside the rim.
  outline.mode = Outline::Mode::OutlineVisible;
  outline.width = 5;
  Rgb centre = at(frame(), W / 2, H / 2);
  EXPECT_GT(centre.b, 140);
}

// Each fog mode leaves as much of a far white wall as its own curve says, and none with the
// fog off; the parameters put the modes' curves apart at the wall's distance.
TEST_F(PictureFixture, FogLeavesWhatItsModeSaysOfTheFarColour) {
  MeshRenderer& far = box({0, 0, 40}, {1, 1, 1});
  far.object().placement().setLocalScale({10, 10, 1});
  const float d = 39.5f;  // to the wall's near face
  RenderSettings& rs = renderSettings(world);
  rs.fogColor = {0, 0.5f, 0, 1};
  struct Case {
    FogMode mode;
    float density, start, end;
    float left;  // of the wall's own colour
  } cases[] = {
      {FogMode::Linear, 0, 5, 30, 0},  // wholly inside the fog
      {FogMode::Linear, 0, 20, 80, (80 - d) / 60},
      {FogMode::Exponential, 0.03f, 0, 0, std::exp(-0.03f * d)},
      {FogMode::ExponentialSquared, 0.015f, 0, 0, std::exp(-(0.015f * d) * (0.015f * d))},
  };
  rs.fog = false;
  Rgb clear = at(frame(), W / 2, H / 2);
  EXPECT_GT(clear.r, 240);
  EXPECT_GT(clear.g, 240);
  rs.fog = true;
  // Lighting adds up in linear light; the picture holds display values.
  auto display = [](float linear) { return 255 * std::pow(linear, 1 / 2.2f); };
  const float fogGreen = std::pow(0.5f, 2.2f);
  for (const Case& c : cases) {
    rs.fogMode = c.mode;
    rs.fogDensity = c.density;
    rs.fogStartDistance = c.start;
    rs.fogEndDistance = c.end;
    Rgb fogged = at(frame(), W / 2, H / 2);
    const int mode = static_cast<int>(c.mode);
    EXPECT_NEAR(fogged.r, display(c.left), 4) << mode << " left " << c.left;
    EXPECT_NEAR(fogged.g, display(fogGreen + (1 - fogGreen) * c.left), 4) << mode << " left " << c.left;
  }
}

// Each kind of light by its own rule, from the same place facing the wall: a directional
// light lights the wall evenly with all of its intensity however far off, a spot only inside
// its cone, a point light all round and less farther off. Quality 0: no highlight, gamma 2.
TEST_F(PictureFixture, EachKindOfLightLightsTheWallByItsOwnRule) {
  setQualityLevel(world, 0);
  box({0, 0, 10}, Color::white(), false).object().placement().setLocalScale({30, 30, 1});
  renderSettings(world).ambientLight = Color::black();
  SceneObject& lamp = world.createObject("Lamp");
  lamp.placement().setPosition({0, 0, 5});  // facing the wall
  Light& light = lamp.addComponent<Light>();
  light.range = 20;
  light.spotAngle = 30;
  const Vector3 ahead{0, 0, 9.5f}, aside{6.5f, 0, 9.5f};  // the side spot is 55 degrees off
  auto red = [&](const std::vector<unsigned char>& px, Vector3 p) {
    Vector3 s = camera->worldToScreenPoint(p);
    return at(px, static_cast<int>(s.x), static_cast<int>(s.y)).r;
  };
  for (LightType type : {LightType::Directional, LightType::Spot, LightType::Point}) {
    light.type = type;
    light.intensity = 0.5f;
    auto px = frame();
    int centre = red(px, ahead), side = red(px, aside);
    const int kind = static_cast<int>(type);
    if (type == LightType::Directional) {
      EXPECT_NEAR(centre, 255 * std::sqrt(0.5f), 3) << kind;
      EXPECT_NEAR(side, centre, 2) << kind;
    } else if (type == LightType::Spot) {
      EXPECT_GT(centre, 80) << kind;
      EXPECT_LT(side, 5) << kind;
    } else {
      EXPECT_GT(side, 30) << kind;
      EXPECT_LT(side, centre - 20) << kind;
    }
  }
}

TEST_F(PictureFixture, LightsSwitchFromTheNextRenderAndInactiveOnesNeverShine) {
  box({0, 0, 5}, {1, 1, 1}, false).object().placement().setLocalScale({4, 4, 1});
  renderSettings(world).ambientLight = Color::black();
  SceneObject& lamp = world.createObject("Lamp");
  lamp.placement().setPosition({0, 0, 3});
  Light& light = lamp.addComponent<Light>();
  light.range = 10;
  light.intensity = 2;
  auto brightness = [&] {
    Rgb c = at(frame(), W / 2, H / 2);
    return c.r + c.g + c.b;
  };
  int lit = brightness();
  EXPECT_GT(lit, 300);
  light.setEnabled(false);
  EXPECT_LT(brightness(), 10);
  light.setEnabled(true);
  lamp.setActive(false);
  EXPECT_LT(brightness(), 10);
  lamp.setActive(true);
  EXPECT_EQ(brightness(), lit);
}

TEST_F(PictureFixture, SeeThroughMeshesBlendFarthestFirstAndSpritesGoOverThem) {
  box({0, 0, 10}, {1, 0, 0}).object().placement().setLocalScale({20, 20, 1});
  // The nearer pane joins the renderer first, so only sorting puts it last.
  box({0, 0, 4}, {0, 0, 1, 0.5f}).object().placement().setLocalScale({20, 20, 0.1f});
  box({0, 0, 6}, {0, 1, 0, 0.5f}).object().placement().setLocalScale({20, 20, 0.1f});
  auto sprite = std::make_shared<Sprite>();
  static const unsigned char white[4] = {255, 255, 255, 255};
  sprite->pixels = std::shared_ptr<const unsigned char[]>(white, [](const unsigned char*) {});
  sprite->imageWidth = sprite->imageHeight = 1;
  sprite->width = sprite->height = 100;
  SceneObject& so = world.createObject("Sprite");
  so.placement().setPosition({1.2f, 0, 3});
  so.addComponent<SpriteRenderer>().sprite = sprite;

  auto px = frame();
  // Red, then green over it, then blue over both: blue outweighs green.
  Rgb panes = at(px, 10, 10);
  EXPECT_GT(panes.b, panes.g + 40);
  EXPECT_GT(panes.g, 20);
  EXPECT_GT(panes.r, 20);
  // The sprite, nearest of all, shows untinted.
  Vector3 s = camera->worldToScreenPoint({1.2f, 0, 3});
  Rgb onSprite = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_GT(onSprite.r, 240);
  EXPECT_GT(onSprite.g, 240);
  EXPECT_GT(onSprite.b, 240);
}

TEST_F(PictureFixture, MirroringAOneSidedMeshKeepsItsFrontOnTheSameSide) {
  MeshRenderer& quad = box({0, 0, 4}, {1, 1, 1});
  quad.mesh = PrimitiveKind::Quad;  // faces the camera
  struct Case {
    Vector3 scale;
    bool shows;  // mirrored through its own plane, the quad turns its back to the camera
  } cases[] = {{{1, 1, 1}, true},   {{-1, 1, 1}, true},  {{1, -1, 1}, true},
               {{-1, -1, 1}, true}, {{1, 1, -1}, false}, {{-1, -1, -1}, false}};
  for (auto c : cases) {
    quad.object().placement().setLocalScale(c.scale);
    int r = at(frame(), W / 2, H / 2).r;
    if (c.shows)
      EXPECT_GT(r, 240) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    else
      EXPECT_LT(r, 10) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
  }
}

// Each object takes the lamps that give it the most light, as many as the quality level
// allows: a bright lamp farther off before the dim ones close by, and more of those from one
// level to the next.
TEST_F(PictureFixture, EachObjectTakesTheLightsThatGiveItMostUpToTheQualityLimit) {
  box({0, 0, 5}, {1, 1, 1}, false).object().placement().setLocalScale({4, 4, 1});
  renderSettings(world).ambientLight = Color::black();
  auto lamp = [&](Vector3 at, Color color, float intensity) {
    SceneObject& o = world.createObject("Lamp");
    o.placement().setPosition(at);
    Light& l = o.addComponent<Light>();
    l.range = 10;
    l.intensity = intensity;
    l.color = color;
  };
  // The dim green ones listed first and nearest, the bright red one last and farthest.
  for (float x : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) lamp({x, 0, 3}, {0, 1, 0, 1}, 0.1f);
  lamp({0, 0, 0}, {1, 0, 0, 1}, 3);
  int green = 0;
  for (int quality : {0, 1, 2}) {
    setQualityLevel(world, quality);
    Rgb centre = at(frame(), W / 2, H / 2);
    EXPECT_GT(centre.r, 100) << quality;  // the red lamp is always among them
    EXPECT_GT(centre.g, green) << quality;
    green = centre.g;
  }
}

// A strip 24 units long along x and `height` high, in one mesh, facing -z with both
// windings (so it shows whichever way the renderer takes its front): longer than a piece.
std::shared_ptr<Mesh> longStrip(float height) {
  auto strip = std::make_shared<Mesh>();
  std::vector<Vector3> vertices;
  std::vector<uint32_t> triangles;
  for (int i = 0; i <= 24; ++i)
    for (float y : {-height / 2, height / 2}) vertices.push_back({static_cast<float>(i - 12), y, 0});
  for (uint32_t i = 0; i < 24; ++i) {
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    triangles.insert(triangles.end(), {a, b, c, c, b, d, a, c, b, c, d, b});
  }
  strip->setNormals(std::vector<Vector3>(vertices.size(), {0, 0, -1}));
  strip->setVertices(vertices);
  strip->setTriangles(triangles);
  return strip;
}

// A long mesh in one piece (a floor's walls) is lit piece by piece: with two lamps per object
// at quality 0, each of four lamps along a 24-unit strip still lights the part in front of it.
TEST_F(PictureFixture, ALongMeshTakesTheLampsNearEachOfItsPieces) {
  renderSettings(world).ambientLight = Color::black();
  setQualityLevel(world, 0);
  ASSERT_LT(world.system<RenderSystem>().maxLightsPerObject(), 4);
  MeshRenderer& m = box({0, 0, 16}, Color::white(), false);
  m.mesh = PrimitiveKind::Custom;
  m.customMesh = longStrip(2);
  const float lamps[] = {-9, -3, 3, 9};
  for (float x : lamps) {
    SceneObject& o = world.createObject("Lamp");
    o.placement().setPosition({x, 0, 15});
    Light& l = o.addComponent<Light>();
    l.range = 3;
    l.intensity = 2;
  }
  auto px = frame();
  for (float x : lamps) {
    Vector3 s = camera->worldToScreenPoint({x, 0, 16});
    Rgb c = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(c.r, 60) << x;
  }
}

// A lamp with a zone lights only boxes whose centre it holds: a lamp under a floor leaves the
// box above the floor dark, though its foot reaches down into the zone (as a storey's walls
// reach into the slab of the floor above), and of a long mesh only the pieces in the zone take
// its light. The shadow goes to a lamp whose zone holds the eye, and a zone never darkens a
// lamp the camera carries that has none.
TEST_F(PictureFixture, ALampLightsOnlyWhatItsZoneHolds) {
  renderSettings(world).ambientLight = Color::black();
  MeshRenderer& below = box({-1.5f, -2, 6}, Color::white(), false);
  MeshRenderer& above = box({1.5f, 1, 6}, Color::white(), false);
  above.object().placement().setLocalScale({1, 5, 1});  // from -1.5 up
  MeshRenderer& wall = box({0, 5, 16}, Color::white(), false);
  wall.mesh = PrimitiveKind::Custom;
  wall.customMesh = longStrip(1);
  auto lamp = [&](Vector3 at) -> Light& {
    SceneObject& o = world.createObject("Lamp");
    o.placement().setPosition(at);
    Light& l = o.addComponent<Light>();
    l.range = 14;
    l.intensity = 3;
    return l;
  };
  Light& under = lamp({0, -2, 4});
  Light& high = lamp({0, 5, 14});
  high.range = 16;  // reaches the eye
  auto lit = [&](const std::vector<unsigned char>& px, Vector3 p) {
    Vector3 s = camera->worldToScreenPoint(p);
    Rgb c = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
    return c.r + c.g + c.b;
  };
  const Vector3 belowAt{-1.5f, -2, 5.5f}, aboveAt{1.5f, 2, 5.5f}, westAt{-8, 5, 16}, eastAt{8, 5, 16};
  struct Case {
    const char* what;
    Vector3 underCentre, underSize;  // the lamp under the floor: its zone
    Vector3 highCentre, highSize;    // the lamp by the strip: the west half only, or everywhere
    bool aboveLit, eastLit;
  } cases[] = {
      {"no zones", {}, {}, {}, {}, true, true},
      {"zones", {0, -5, 0}, {100, 8, 100}, {-50, 0, 0}, {100, 100, 100}, false, false},
  };
  for (const Case& c : cases) {
    under.zoneCenter = c.underCentre;
    under.zoneSize = c.underSize;
    high.zoneCenter = c.highCentre;
    high.zoneSize = c.highSize;
    auto px = frame();
    EXPECT_GT(lit(px, belowAt), 150) << c.what;
    EXPECT_GT(lit(px, westAt), 60) << c.what;
    if (c.aboveLit)
      EXPECT_GT(lit(px, aboveAt), 150) << c.what;
    else
      EXPECT_LT(lit(px, aboveAt), 10) << c.what;
    if (c.eastLit)
      EXPECT_GT(lit(px, eastAt), 60) << c.what;
    else
      EXPECT_LT(lit(px, eastAt), 10) << c.what;
  }
  // The eye (at the origin) is nearer the lamp under the floor, but outside its zone.
  RenderSystem& render = world.system<RenderSystem>();
  frame();
  EXPECT_EQ(render.lastFrame().shadowLight, &high);
  under.zoneSize = {};
  frame();
  EXPECT_EQ(render.lastFrame().shadowLight, &under);
  // A light the camera carries, without a zone, still lights the box above the floor.
  under.setEnabled(false);
  high.setEnabled(false);
  Light& carried = lamp({0, 0, 0});
  carried.placement().setParent(&camera->placement());
  EXPECT_GT(lit(frame(), aboveAt), 60);
  (void)below;
  (void)above;
}

// Copies the picture through its material when `copy` is set.
// A lamp inside its zone lights only points of the zone, and the way from it to any of them
// stays inside: a caster wholly outside the zone (a storey above) is left out of its shadow
// map, and one inside still throws its shadow.
TEST_F(PictureFixture, AShadowMapLeavesOutCastersWhollyOutsideTheLampsZone) {
  renderSettings(world).ambientLight = Color::black();
  setQualityLevel(world, 2);
  box({0, 0, 8}, Color::white(), false).object().placement().setLocalScale({16, 8, 0.2f});
  box({0, 0, 6}, Color::white(), false);  // between the lamp and the wall
  box({0, 6, 6}, Color::white(), false);  // above the zone, in the lamp's reach
  SceneObject& o = world.createObject("Lamp");
  o.placement().setPosition({-2, 0, 4});
  Light& lamp = o.addComponent<Light>();
  lamp.range = 14;
  lamp.intensity = 3;
  RenderSystem& render = world.system<RenderSystem>();
  auto lit = [&](const std::vector<unsigned char>& px, Vector3 p) {
    Vector3 s = camera->worldToScreenPoint(p);
    Rgb c = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
    return c.r + c.g + c.b;
  };
  frame();
  ASSERT_EQ(render.lastFrame().shadowLight, &lamp);
  const int everyCaster = render.lastFrame().shadowCasters;
  lamp.zoneCenter = {0, 0, 5};
  lamp.zoneSize = {30, 8, 30};  // up to 4: the box above starts at 5.5
  auto px = frame();
  ASSERT_EQ(render.lastFrame().shadowLight, &lamp);
  EXPECT_LT(render.lastFrame().shadowCasters, everyCaster);
  EXPECT_GT(render.lastFrame().shadowCasters, 0);
  // The box in the zone shades the wall behind it as seen from the lamp, right of the middle.
  EXPECT_LT(lit(px, {3.9f, 0, 7.85f}), lit(px, {-3.9f, 0, 7.85f}) / 3);
}

class TintPass : public Behaviour {
 public:
  std::shared_ptr<Material> material;
  bool copy = true;
  int passes = 0;
  void onRenderImage(RenderTarget& src, RenderTarget& dst) override {
    ++passes;
    if (copy) blit(world(), src, dst, material.get());
  }
};

TEST_F(PictureFixture, ImagePassShowsOnlyWhatItCopies) {
  box({0, 0, 5}, {1, 1, 1}).object().placement().setLocalScale({20, 20, 1});
  auto& pass = camera->object().addComponent<TintPass>();
  pass.material = std::make_shared<Material>();
  pass.material->shader = ShaderKind::Copy;
  pass.material->color = {0, 1, 0, 1};
  Rgb tinted = at(frame(), W / 2, H / 2);
  EXPECT_EQ(pass.passes, 1);
  EXPECT_LT(tinted.r, 10);
  EXPECT_GT(tinted.g, 240);
  // A behaviour that copies nothing leaves the picture as the camera drew it, and copies
  // again whenever it draws into its destination, at whatever size the screen now has.
  pass.copy = false;
  Rgb untouched = at(frame(), W / 2, H / 2);
  EXPECT_GT(untouched.r, 240);
  pass.copy = true;
  Rgb again = at(frame(), W / 2, H / 2);
  EXPECT_LT(again.r, 10);
  EXPECT_GT(again.g, 240);
}

TEST_F(PictureFixture, GlitchShaderBuildsEveryKeywordVariant) {
  box({0, 0, 5}, {1, 1, 1}).object().placement().setLocalScale({20, 20, 1});
  auto& pass = camera->object().addComponent<TintPass>();
  pass.material = std::make_shared<Material>();
  pass.material->shader = ShaderKind::Glitch;
  const int amount = Material::propertyId("_Amount"), frameId = Material::propertyId("_Frame"),
            pixel = Material::propertyId("_Pixel");
  pass.material->setFloat(amount, 0.2f);
  pass.material->setFloat(frameId, 0.03f);
  pass.material->setVector(pixel, {0.05f, 0.1f, 0, 0});
  diagnostics().capture(true);
  for (int variant = 0; variant < 4; ++variant) {
    if (variant & 1)
      pass.material->enableKeyword("FRAME");
    else
      pass.material->disableKeyword("FRAME");
    if (variant & 2)
      pass.material->enableKeyword("PIXEL");
    else
      pass.material->disableKeyword("PIXEL");
    Rgb c = at(frame(), W / 2, H / 2);
    EXPECT_GT(c.g, 200) << variant;  // the picture still comes through
  }
  for (auto& line : diagnostics().lines()) ADD_FAILURE() << line;
  diagnostics().capture(false);
  diagnostics().clear();
}

TEST_F(PictureFixture, CanvasDrawsInPixelsFromTheBottomLeft) {
  Canvas2D& canvas = canvas2D(world);
  // Queued during the frame by a behaviour's immediate-mode moment.
  struct Gui : Behaviour {
    void onGUI() override {
      Canvas2D& c = canvas2D(world());
      c.rect({10, 10, 20, 15}, {1, 0, 1, 1});
      c.text({40, 60, 110, 40}, "Hushwood", 24, Color::white(), TextAlign::Center);
      c.rect(fromTopLeft(world(), 0, 0, 8, 8), {0, 1, 1, 1});
    }
  };
  world.createObject("Gui").addComponent<Gui>();
  auto px = frame();
  Rgb magenta = at(px, 15, 15);
  EXPECT_GT(magenta.r, 240);
  EXPECT_GT(magenta.b, 240);
  EXPECT_LT(at(px, 15, 40).r, 10);
  Rgb corner = at(px, 2, H - 3);  // top-left in the immediate-mode rectangle
  EXPECT_GT(corner.g, 240);
  int white = 0;
  for (int y = 60; y < 100; ++y)
    for (int x = 40; x < 150; ++x) white += at(px, x, y).r > 200;
  EXPECT_GT(white, 30);
  EXPECT_GT(canvas.textWidth("Hushwood", 24), canvas.textWidth("Hush", 24));
}

TEST_F(PictureFixture, ScreenshotIsTheLastPresentedFrame) {
  box({0, 0, 5}, {1, 0, 0});
  frame();
  ASSERT_TRUE(platform->writeScreenshot());
  std::ifstream in((std::filesystem::temp_directory_path() / "hushwood-render-test.png").string(), std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  ASSERT_EQ(platform->lastFrame().size(), static_cast<size_t>(W * H * 4));
  EXPECT_GT(at(platform->lastFrame(), W / 2, H / 2).r, 240);
}

TEST_F(PictureFixture, BrokenProceduralMeshDrawsWhatIsValidWithoutCrashing) {
  auto mesh = std::make_shared<Mesh>();
  mesh->setVertices({{-1, -1, 0}, {0, 1, 0}, {1, -1, 0}});
  mesh->setTriangles({0, 1, 2, 0, 7, 9, 1});  // one good triangle, one out of range, one stray index
  mesh->recalculateNormals();
  MeshRenderer& m = box({0, 0, 4}, {1, 1, 1});
  m.mesh = PrimitiveKind::Custom;
  m.customMesh = mesh;
  diagnostics().capture(true);
  Rgb c = at(frame(), W / 2, H / 2);
  diagnostics().capture(false);
  EXPECT_GT(c.r, 240);
  EXPECT_FALSE(diagnostics().lines().empty());
  diagnostics().clear();
}

// End-of-frame destruction comes before the render step: an object destroyed during a
// frame's every-frame step is missing from that frame's picture, and a destroyed behaviour's
// immediate-mode moment does not run in it.
TEST_F(PictureFixture, WhatIsDestroyedInAFrameIsNotInItsPicture) {
  struct Gui : Behaviour {
    int calls = 0;
    void onGUI() override {
      ++calls;
      canvas2D(world()).rect({0, 0, 20, 20}, {0, 1, 0, 1});
    }
  };
  struct Destroyer : Behaviour {
    std::vector<SceneObject*> targets;
    void update() override {
      if (world().time().frameCount == 1)
        for (SceneObject* t : targets) world().destroy(*t);
    }
  };
  MeshRenderer& wall = box({0, 0, 5}, {1, 0, 0});
  wall.object().placement().setLocalScale({20, 20, 1});
  SceneObject& overlay = world.createObject("Overlay");
  // Held through a Ref, which keeps the destroyed behaviour readable.
  Ref<Gui> gui(overlay.addComponent<Gui>());
  world.createObject("Destroyer").addComponent<Destroyer>().targets = {&wall.object(), &overlay};
  RenderSystem& render = world.system<RenderSystem>();

  auto px = frame();  // frame 0: both there
  EXPECT_GT(at(px, W / 2, H / 2).r, 240);
  EXPECT_GT(at(px, 5, 5).g, 240);
  EXPECT_EQ(render.lastFrame().drawCalls, 1);
  EXPECT_EQ(gui.last().calls, 1);

  px = frame();  // frame 1: destroyed in its every-frame step
  EXPECT_LT(at(px, W / 2, H / 2).r, 10);
  EXPECT_LT(at(px, 5, 5).g, 10);
  EXPECT_EQ(render.lastFrame().drawCalls, 0);
  EXPECT_EQ(gui.last().calls, 1);
}

// Baked occlusion darkens a model where it is baked and nowhere else, from either place a
// model carries it: the vertex colours (left edge dark) or an occlusion map (left texel dark).
TEST_F(PictureFixture, BakedOcclusionDarkensTheModelWhereItIsBaked) {
  auto dir = std::filesystem::temp_directory_path() / "hushwood-render-occlusion";
  std::filesystem::create_directories(dir);
  assets::setContentRoot(dir.string());
  renderSettings(world).ambientLight = Color::white();  // light the same everywhere
  test::TinyGltf plain, vertexBaked, mapBaked;
  // glTF's x runs right to left as the camera sees the square: vertices 1 and 2 are on the
  // left, and so is the texture's right-hand texel.
  vertexBaked.colors = {1, 1, 1, 1, 0.2f, 0.2f, 0.2f, 1, 0.2f, 0.2f, 0.2f, 1, 1, 1, 1, 1};
  const unsigned char texels[8] = {255, 255, 255, 255, 51, 51, 51, 255};
  ASSERT_TRUE(images::writePng((dir / "occlusion.png").string(), 2, 1, texels));
  mapBaked.top = {{"images", {{{"uri", "occlusion.png"}}}},
                  {"textures", {{{"source", 0}, {"sampler", 0}}}},
                  {"samplers", {{{"wrapS", 33071}, {"wrapT", 33071}}}}};
  mapBaked.material = {{"occlusionTexture", {{"index", 0}}}};
  plain.write(dir / "plain.gltf");
  vertexBaked.write(dir / "vertex.gltf");
  mapBaked.write(dir / "map.gltf");
  MeshRenderer& square = box({0, 0, 1.2f}, Color::white(), false);
  auto brightness = [&](const char* file, float x) {
    square.model = assets::load<Model>(file);
    auto px = frame();
    Vector3 s = camera->worldToScreenPoint({x, 0, 1.2f});
    Rgb c = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
    return c.r + c.g + c.b;
  };
  int plainLeft = brightness("plain.gltf", -0.4f), plainRight = brightness("plain.gltf", 0.4f);
  EXPECT_GT(plainLeft, 600);
  EXPECT_NEAR(plainLeft, plainRight, 6);
  for (const char* baked : {"vertex.gltf", "map.gltf"}) {
    EXPECT_LT(brightness(baked, -0.4f), plainLeft - 150) << baked;
    EXPECT_NEAR(brightness(baked, 0.4f), plainRight, 120) << baked;  // light on the unoccluded side
    EXPECT_GT(brightness(baked, 0.4f), brightness(baked, -0.4f) + 150) << baked;
  }
  assets::setContentRoot(HW_SOURCE_DIR "/content");
}

// With a GL context up, a picture's worker keeps only its texture levels, not its pixels; a
// model's roughness map, read for its mean when the model loads, is decoded again for it.
TEST_F(PictureFixture, ARoughnessMapIsReadForItsMeanThoughItsWorkerKeptOnlyTheLevels) {
  auto dir = std::filesystem::temp_directory_path() / ("hushwood-render-rough-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  assets::setContentRoot(dir.string());
  const unsigned char texels[8] = {0, 51, 0, 255, 0, 153, 0, 255};  // green: roughness 0.2 and 0.6
  ASSERT_TRUE(images::writePng((dir / "rough.png").string(), 2, 1, texels));
  test::TinyGltf rough;
  rough.top = {{"images", {{{"uri", "rough.png"}}}}, {"textures", {{{"source", 0}}}}};
  rough.material = {{"pbrMetallicRoughness", {{"metallicRoughnessTexture", {{"index", 0}}}}}};
  rough.write(dir / "rough.gltf");
  auto model = assets::load<Model>("rough.gltf");
  ASSERT_EQ(model->materials.size(), 1u);
  EXPECT_NEAR(model->materials[0]->roughness, 0.4f, 0.01f);
  assets::setContentRoot(HW_SOURCE_DIR "/content");
}

// The lamp nearest the camera throws the frame's shadow: a box between it and the wall
// darkens the wall behind it and nowhere else, from quality 1 up, and when that lamp goes
// out the shadow comes from the next one.
TEST_F(PictureFixture, TheLampNearTheCameraCastsAShadowThatFollowsTheLights) {
  renderSettings(world).ambientLight = Color::black();
  MeshRenderer& wall = box({0, 0, 10}, Color::white(), false);
  wall.object().placement().setLocalScale({30, 30, 1});
  MeshRenderer& blocker = box({-1.5f, 0, 7.5f}, {0.2f, 0.2f, 0.8f}, false);
  auto lamp = [&](Vector3 at, float range) -> Light& {
    SceneObject& o = world.createObject("Lamp");
    o.placement().setPosition(at);
    Light& l = o.addComponent<Light>();
    l.range = range;
    l.intensity = 3;
    return l;
  };
  Light& near = lamp({-3, 0, 5}, 14);
  // On the other side: its own shadow of the box falls farther left.
  Light& other = lamp({2, 0, 4.5f}, 14);
  other.setEnabled(false);
  RenderSystem& render = world.system<RenderSystem>();
  // Behind the box as the near lamp sees it, and a spot of open wall.
  const Vector3 shaded{-0.3f, 0, 9.5f}, open{2.5f, 0, 9.5f};
  auto wallAt = [&](const std::vector<unsigned char>& px, Vector3 p) {
    Vector3 s = camera->worldToScreenPoint(p);
    Rgb c = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
    return c.r + c.g + c.b;
  };
  struct Case {
    int quality;
    bool casts;
    bool shadow;
  } cases[] = {{0, true, false}, {1, false, false}, {1, true, true}, {2, true, true}};
  for (auto c : cases) {
    setQualityLevel(world, c.quality);
    blocker.castShadows = c.casts;
    auto px = frame();
    int inShade = wallAt(px, shaded), inOpen = wallAt(px, open);
    EXPECT_GT(inOpen, 150) << c.quality;
    if (c.shadow) {
      EXPECT_LT(inShade, inOpen / 3) << c.quality;
      EXPECT_EQ(render.lastFrame().shadowLight, &near);
    } else {
      EXPECT_GT(inShade, inOpen) << c.quality;  // nearer the lamp than the open spot
    }
  }
  // Two lamps on the wall, the second of them the one nearer the camera, which casts: its
  // shadow takes its own light only, and behind the box the wall keeps the first lamp's.
  setQualityLevel(world, 1);
  other.setEnabled(true);
  const Vector3 behind{-3.8f, 0, 9.5f};            // of the box as the other lamp sees it
  near.placement().setPosition({-3.8f, 2, 8.5f});  // the wall's first lamp: nearest the wall
  near.intensity = 1;                              // still the first: it gives the wall more than the other lamp
  blocker.castShadows = false;
  int bothLamps = wallAt(frame(), behind);
  blocker.castShadows = true;
  int shadowedFromOne = wallAt(frame(), behind);
  EXPECT_EQ(render.lastFrame().shadowLight, &other);
  other.setEnabled(false);
  int firstLampAlone = wallAt(frame(), behind);
  EXPECT_NEAR(shadowedFromOne, firstLampAlone, 12);
  EXPECT_LT(shadowedFromOne, bothLamps - 60);
  near.placement().setPosition({-3, 0, 5});
  near.intensity = 3;
  // The near lamp goes out: the other one casts, its shadow of the box falls to the left.
  blocker.castShadows = true;
  near.setEnabled(false);
  other.setEnabled(true);
  auto px = frame();
  EXPECT_EQ(render.lastFrame().shadowLight, &other);
  EXPECT_GT(wallAt(px, shaded), 60);
  EXPECT_LT(wallAt(px, {-3.8f, 0, 9.5f}), wallAt(px, {-3.8f, 2.5f, 9.5f}) / 3);
  // A still room keeps the map of the frame before; the box moved, the shadow moves with it.
  frame();
  EXPECT_EQ(render.lastFrame().shadowReused, 1);
  blocker.object().placement().setPosition({-1.5f, 1.5f, 7.5f});
  px = frame();
  EXPECT_EQ(render.lastFrame().shadowReused, 0);
  EXPECT_LT(wallAt(px, {-3.8f, 2.5f, 9.5f}), wallAt(px, {-3.8f, 0, 9.5f}) / 3);
  // A body at rest trembles in its last bits: less than a millimetre keeps the map.
  blocker.object().placement().setPosition({-1.5f, 1.5002f, 7.5f});
  frame();
  EXPECT_EQ(render.lastFrame().shadowReused, 1);
  // A lamp the camera carries never casts, however bright: the one on the wall keeps it.
  Light& carried = lamp({0, 0.3f, 0.2f}, 14);
  carried.intensity = 6;
  carried.placement().setParent(&camera->placement());
  frame();
  EXPECT_EQ(render.lastFrame().shadowLight, &other);
  // A lamp that never casts leaves the frame without a shadow.
  other.shadows = false;
  frame();
  EXPECT_EQ(render.lastFrame().shadowLight, nullptr);
}

// The door's leaf drawn alone by its hinge object stands on the hinge and turns with it:
// facing the camera it covers the spot by its free edge, turned edge-on it leaves it, and
// the spot by the hinge is covered either way. A collider box with no mesh of its own is
// outlined around the leaf it holds.
TEST_F(PictureFixture, ADoorLeafDrawnAloneTurnsOnItsHinge) {
  renderSettings(world).ambientLight = Color::white();
  SceneObject& hinge = world.createObject("Hinge");
  hinge.placement().setPosition({-1.2f, -2.3f, 8});
  SceneObject& panel = world.createObject("Panel");
  panel.placement().setParent(&hinge.placement(), false);
  panel.placement().setLocalPosition({});
  panel.addComponent<MeshRenderer>().model = assets::load<Model>("models/door.glb#Leaf");
  auto seen = [](Rgb c) { return c.r + c.g + c.b > 6; };  // the background is black
  auto covered = [&](const std::vector<unsigned char>& px, Vector3 p) {
    Vector3 s = camera->worldToScreenPoint(p);
    return seen(at(px, static_cast<int>(s.x), static_cast<int>(s.y)));
  };
  hinge.placement().setLocalEulerAngles({0, 90, 0});  // the leaf runs along +x, facing the camera
  auto facing = frame();
  EXPECT_TRUE(covered(facing, {0.9f, 0, 8})) << "by the free edge";
  EXPECT_TRUE(covered(facing, {-1.0f, 0, 8})) << "by the hinge";
  EXPECT_FALSE(covered(facing, {-1.6f, 0, 8})) << "beyond the hinge";
  hinge.placement().setLocalEulerAngles({0, 0, 0});  // edge-on: the leaf runs away along +z
  auto edgeOn = frame();
  EXPECT_FALSE(covered(edgeOn, {0.9f, 0, 8}));
  EXPECT_TRUE(covered(edgeOn, {-1.15f, 0, 8.6f}));
  EXPECT_LT(count(edgeOn, seen), count(facing, seen) / 3);

  // The outline of a holder without a mesh is the rim of its child's.
  hinge.placement().setLocalEulerAngles({0, 90, 0});
  auto& outline = hinge.addComponent<Outline>();
  outline.mode = Outline::Mode::OutlineVisible;
  outline.width = 4;
  outline.color = {1, 0, 1, 1};
  auto magenta = [](Rgb c) { return c.r > 200 && c.g < 60 && c.b > 200; };
  auto rimmed = frame();
  EXPECT_GT(count(rimmed, magenta), 100);
  EXPECT_TRUE(magenta(at(rimmed, static_cast<int>(camera->worldToScreenPoint({-1.2f, 0, 8}).x) - 2,
                         static_cast<int>(camera->worldToScreenPoint({-1.2f, 0, 8}).y))));
}

// The picture drawn at the quality level's share of the screen is filtered up to it, except
// at a whole multiple of its size (quality 0's half), where each of its pixels fills its
// own block of screen pixels: a hard edge stays hard there and is blended at quality 1.
TEST_F(PictureFixture, TheScaledPictureIsCopiedBlockByBlockOnlyAtAWholeMultiple) {
  box({0.37f, 0.21f, 6}, {1, 0, 0}).object().placement().setRotation(Quaternion::euler(0, 0, 17));
  auto blended = [](int r) { return r > 40 && r < 215; };
  for (int quality : {0, 1}) {
    setQualityLevel(world, quality);
    auto px = frame();
    int between = 0, blockBroken = 0;
    for (int y = 0; y + 1 < H; y += 2)
      for (int x = 0; x + 1 < W; x += 2) {
        int r = at(px, x, y).r;
        between += blended(r);
        blockBroken += at(px, x + 1, y).r != r || at(px, x, y + 1).r != r || at(px, x + 1, y + 1).r != r;
      }
    if (quality == 0) {
      EXPECT_EQ(between, 0);
      EXPECT_EQ(blockBroken, 0);
    } else {
      EXPECT_GT(between, 10);
    }
  }
}

// The screen is cleared only when a picture will not cover it: what the camera leaves
// uncovered is black in the next frame, not the frame before's picture.
TEST_F(PictureFixture, WhatNoCameraCoversIsBlackEvenAfterAFullScreenFrame) {
  camera->backgroundColor = {1, 0, 0, 1};
  auto red = [](Rgb c) { return c.r > 200 && c.g < 40; };
  for (int quality : {0, 2}) {
    setQualityLevel(world, quality);
    camera->rect = {0, 0, 1, 1};
    EXPECT_TRUE(red(at(frame(), W - 5, H / 2))) << quality;
    camera->rect = {0, 0, 0.5f, 1};
    auto px = frame();
    EXPECT_TRUE(red(at(px, 5, H / 2))) << quality;
    Rgb right = at(px, W - 5, H / 2);
    EXPECT_LT(right.r + right.g + right.b, 10) << quality;
  }
}

// A camera whose rectangle a later one paints over whole is not drawn at all; one that shows
// beside or under a later camera's smaller rectangle, or under one that keeps the picture,
// is.
TEST_F(PictureFixture, ACameraPaintedOverWholeByALaterOneIsNotDrawn) {
  camera->backgroundColor = {1, 0, 0, 1};
  SceneObject& o = world.createObject("Over");
  Camera& over = o.addComponent<Camera>();
  over.depth = 1;
  over.clearFlags = CameraClear::SolidColor;
  over.backgroundColor = {0, 0, 1, 1};
  struct Case {
    Vector4 rect;
    CameraClear clear;
    int cameras;
    bool redLeft;
  } cases[] = {{{0, 0, 1, 1}, CameraClear::SolidColor, 1, false},
               {{0.5f, 0, 0.5f, 1}, CameraClear::SolidColor, 2, true},
               {{0, 0, 1, 1}, CameraClear::Depth, 2, true}};
  for (const Case& c : cases) {
    over.rect = c.rect;
    over.clearFlags = c.clear;
    Rgb left = at(frame(), 5, H / 2);
    EXPECT_EQ(world.system<RenderSystem>().lastFrame().cameras, c.cameras) << c.rect.z;
    EXPECT_EQ(left.r > 200, c.redLeft) << c.rect.z;
  }
}

// Occlusion: a wall that fills the view at z = 4 and a red cube behind it at z = 10. What a
// box's query says is used the frame after; a frame without answers asks against the wall's
// depth before it shades anything.
class OcclusionFixture : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    if (!platform) return;
    wall = &box({0, 0, 4}, {0.5f, 0.5f, 0.5f});
    wall->object().placement().setLocalScale({8, 8, 0.2f});
    cube = &box({0, 0, 10}, {1, 0, 0});
  }
  const RenderSystem::Stats& stats() { return world.system<RenderSystem>().lastFrame(); }
  bool redAtCube(const std::vector<unsigned char>& px) {
    Vector3 s = camera->worldToScreenPoint(cube->placement().position());
    Rgb c = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
    return c.r > 200 && c.g < 50;
  }
  MeshRenderer* wall = nullptr;
  MeshRenderer* cube = nullptr;
};

TEST_F(OcclusionFixture, WhatTheWallHidesIsLeftOutFromTheFirstFrameAndAskedAgainEachFrame) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(redAtCube(frame()));
    EXPECT_EQ(stats().occluded, 1) << i;
    EXPECT_EQ(stats().triangles, 12) << i;  // the wall's only
    EXPECT_GE(stats().occlusionTests, 1) << i;
  }
  world.system<RenderSystem>().occlusionCulling = false;
  frame();
  EXPECT_EQ(stats().occluded, 0);
  EXPECT_EQ(stats().triangles, 24);
}

TEST_F(OcclusionFixture, WhatComesIntoViewShowsWithinOneFrame) {
  for (int i = 0; i < 3; ++i) frame();
  ASSERT_EQ(stats().occluded, 1);
  // The wall slides away like a door; the cube was hidden when last asked.
  wall->object().placement().setPosition({0, 20, 4});
  frame();
  EXPECT_TRUE(redAtCube(frame()));
  EXPECT_EQ(stats().occluded, 0);
}

// Boxes hidden together are asked together, and one that comes into view out of such a group
// still shows within a frame: a cube moved from behind the wall into the open.
TEST_F(OcclusionFixture, BoxesHiddenTogetherAreAskedTogetherAndEachShowsWhenUncovered) {
  box({-2, 0, 10}, {0, 0, 1});
  MeshRenderer& last = box({2, 0, 10}, {1, 0, 0});  // not the first of its group
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(stats().occluded, 3);
  EXPECT_EQ(stats().occlusionTests, 3);
  EXPECT_LT(stats().occlusionQueries, stats().occlusionTests);
  // Out of the group, round the wall's edge, to stand in front of it.
  last.object().placement().setPosition({1, 0, 2.5f});
  cube = &last;
  frame();
  EXPECT_TRUE(redAtCube(frame()));
  for (int i = 0; i < 2; ++i) frame();
  EXPECT_EQ(stats().occluded, 2);  // the other two, still behind the wall
}

// Only what was in view of a box was asked: turned a little, the part of the cube that lay
// beyond the right edge, where the wall does not reach, must show at once.
TEST_F(OcclusionFixture, ABoxHalfOutOfViewIsTrustedHiddenOnlyWhileTheViewHoldsStill) {
  wall->object().placement().setPosition({1.95f, 0, 5});
  wall->object().placement().setLocalScale({3.9f, 2, 0.2f});  // to just past the right edge
  cube->object().placement().setPosition({7.7f, 0, 10});      // across the right edge
  cube->object().placement().setLocalScale({2, 2, 2});
  for (int i = 0; i < 3; ++i) frame();
  ASSERT_EQ(stats().occluded, 1);
  camera->placement().setRotation(Quaternion::euler(0, 5, 0));
  frame();
  EXPECT_EQ(stats().occluded, 0);
  EXPECT_EQ(stats().triangles, 24);
}

// A long mesh is asked piece by piece on its first frame too: of a strip behind a wall that
// covers the left of the view, the piece wholly behind it is left out, the others show whole.
TEST_F(OcclusionFixture, OnTheFirstFrameALongMeshLeavesOutOnlyItsHiddenPieces) {
  wall->object().placement().setPosition({-6, 0, 4});
  wall->object().placement().setLocalScale({12, 8, 0.2f});  // to the middle of the view
  cube->object().placement().setPosition({0, 100, 10});     // out of view
  auto strip = std::make_shared<Mesh>();
  std::vector<Vector3> vertices;
  std::vector<uint32_t> triangles;
  for (int i = 0; i <= 24; ++i)
    for (float y : {-1.0f, 1.0f}) vertices.push_back({static_cast<float>(i - 12), y, 0});
  for (uint32_t i = 0; i < 24; ++i) {
    uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    triangles.insert(triangles.end(), {a, b, c, c, b, d, a, c, b, c, d, b});
  }
  strip->setVertices(vertices);
  strip->setTriangles(triangles);
  MeshRenderer& m = box({0, 0, 12}, {1, 0, 0});
  m.mesh = PrimitiveKind::Custom;
  m.customMesh = strip;
  auto px = frame();
  EXPECT_EQ(stats().occluded, 1);  // the piece from -12 to -4
  for (float x : {0.5f, 2.0f, 3.9f, 4.1f, 6.0f}) {
    Vector3 s = camera->worldToScreenPoint({x, 0, 12});
    Rgb c = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_TRUE(c.r > 200 && c.g < 50) << x;
  }
}

// A camera that jumps or turns far in one frame asks again before it shades: the answers were
// of another picture.
TEST_F(OcclusionFixture, ACutOrABigTurnAsksAgainBeforeItShades) {
  struct Case {
    const char* name;
    Vector3 position;
    float turn;          // degrees about the vertical
    bool behindTheWall;  // else near enough for the near plane to cut its box: never asked
  } cases[] = {
      {"jump back", {0, 0, -5}, 0, true}, {"turn", {0, 0, 0}, 20, true}, {"up to the cube", {0, 0, 9.05f}, 0, false}};
  for (const Case& c : cases) {
    camera->placement().setPosition({});
    camera->placement().setRotation(Quaternion::identity());
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(stats().occluded, 1) << c.name;
    camera->placement().setPosition(c.position);
    camera->placement().setRotation(Quaternion::euler(0, c.turn, 0));
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(redAtCube(frame()), !c.behindTheWall) << c.name;
      EXPECT_EQ(stats().occluded, 1) << c.name;    // the cube behind the wall, or the wall behind the eye
      EXPECT_EQ(stats().triangles, 12) << c.name;  // the one drawn: the wall, or the cube
    }
  }
  // Jumped to the far side, looking back: there on the first frame.
  camera->placement().setPosition({0, 0, 20});
  camera->placement().setRotation(Quaternion::euler(0, 180, 0));
  EXPECT_TRUE(redAtCube(frame()));
}

// A large texture's largest level is left out at qualities 0 and 1 (the picture is drawn at
// half or 0.7 of the screen) and in a picture under 800 pixels high, and uploaded again at
// quality 2 in a taller one; going down, the whole texture serves as it is; a small one keeps
// all its levels. Checkerboards of single red and green texels, laid on in world space so that
// a texel covers several pixels: the largest level shows red and green, the next one (each
// 2 x 2 averaged) an even olive.
TEST_F(PictureFixture, ALargeTexturesLargestLevelIsLeftOutBelowQualityTwoAndComesBackAbove) {
  auto checkerboard = [](int n) {
    auto texels = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        unsigned char* t = &(*texels)[(static_cast<size_t>(y) * n + x) * 4];
        const bool red = (x + y) % 2 == 0;
        t[0] = red ? 255 : 0, t[1] = red ? 0 : 255, t[2] = 0, t[3] = 255;
      }
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = sprite->imageWidth = sprite->imageHeight = n;
    sprite->repeat = true;
    sprite->pixels = std::shared_ptr<const unsigned char[]>(texels->data(), [texels](const unsigned char*) {});
    auto material = std::make_shared<Material>();
    material->shader = ShaderKind::Unlit;
    material->texture = sprite;
    material->worldUv = 1.0f / 64;  // a 64th of the texture a unit: a texel covers several pixels
    return material;
  };
  auto large = checkerboard(512), small = checkerboard(128);
  MeshRenderer& wall = box({0, 0, 2}, Color::white());
  wall.object().placement().setLocalScale({6, 6, 0.1f});
  constexpr int kTall = 960;  // at quality 2 a picture 816 pixels high
  struct Case {
    int size;
    int quality;
    int height;
    bool checkered;
  } cases[] = {{512, 0, H, false},  {128, 0, H, true},     {512, 1, H, false},
               {512, 2, H, false}, {512, 2, kTall, true}, {512, 0, kTall, true}};
  int height = H;
  for (const Case& c : cases) {
    if (c.height != height) {
      height = c.height;
      ASSERT_NO_FATAL_FAILURE(reopen(W, height));
    }
    wall.material = c.size == 512 ? large : small;
    setQualityLevel(world, c.quality);
    auto px = frame();
    const int red = count(px, [](Rgb p) { return p.r > 180 && p.g < 70; });
    const int green = count(px, [](Rgb p) { return p.g > 180 && p.r < 70; });
    const int pixels = static_cast<int>(px.size() / 4);
    if (c.checkered) {
      EXPECT_GT(red, pixels / 20) << c.size << " at " << c.quality << ", " << height << " high";
      EXPECT_GT(green, pixels / 20) << c.size << " at " << c.quality << ", " << height << " high";
    } else {
      const Rgb centre = at(px, W / 2, H / 2);
      EXPECT_EQ(red + green, 0) << c.size << " at " << c.quality;
      // The next level's olive, not the black of a texture missing a level.
      EXPECT_GT(centre.r, 60) << c.size << " at " << c.quality;
      EXPECT_GT(centre.g, 60) << c.size << " at " << c.quality;
      EXPECT_NEAR(centre.r, centre.g, 12) << c.size << " at " << c.quality;
    }
  }
}

// Texture coordinates from the world and from the mesh share one program, told apart by a
// uniform: a wall drawn with its mesh's coordinates after one laid on in world space still
// shows its texture's two halves, not the one texel the world scale picks.
TEST_F(PictureFixture, AMeshsOwnTextureCoordinatesComeBackAfterAWallLaidOnInWorldSpace) {
  constexpr int n = 64;
  auto texels = std::make_shared<std::vector<unsigned char>>(static_cast<size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      unsigned char* t = &(*texels)[(static_cast<size_t>(y) * n + x) * 4];
      const bool red = x < n / 2;
      t[0] = red ? 255 : 0, t[1] = red ? 0 : 255, t[2] = 0, t[3] = 255;
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->width = sprite->height = sprite->imageWidth = sprite->imageHeight = n;
  sprite->repeat = false;  // world coordinates either side of 0 both read the first texels
  sprite->pixels = std::shared_ptr<const unsigned char[]>(texels->data(), [texels](const unsigned char*) {});
  auto material = [&](float worldUv) {
    auto m = std::make_shared<Material>();
    m->shader = ShaderKind::Unlit;
    m->texture = sprite;
    m->worldUv = worldUv;
    return m;
  };
  MeshRenderer& laidOn = box({0, 0, 2}, Color::white());
  laidOn.object().placement().setLocalScale({6, 6, 0.1f});
  laidOn.material = material(1.0f / 1000);
  MeshRenderer& own = box({0, 0, 2.5f}, Color::white());
  own.object().placement().setLocalScale({1.5f, 1.5f, 0.1f});
  own.material = material(0);
  auto red = [](Rgb p) { return p.r > 180 && p.g < 70; };
  auto green = [](Rgb p) { return p.g > 180 && p.r < 70; };
  own.object().setActive(false);
  auto px = frame();
  EXPECT_EQ(count(px, green), 0);  // the world's scale keeps to the texture's first texels
  own.object().setActive(true);
  laidOn.object().setActive(false);
  px = frame();
  EXPECT_GT(count(px, red), W * H / 20);
  EXPECT_GT(count(px, green), W * H / 20);
}

// An untextured surface reads one white texel through the textured program, made again in
// each context: a new context's first textures must not take its place.
TEST_F(PictureFixture, UntexturedSurfacesKeepTheirColourInANewContext) {
  auto checker = std::make_shared<Sprite>();
  auto texels = std::make_shared<std::vector<unsigned char>>(4 * 4 * 4, 0);  // black
  for (size_t i = 3; i < texels->size(); i += 4) (*texels)[i] = 255;
  checker->width = checker->height = checker->imageWidth = checker->imageHeight = 4;
  checker->pixels = std::shared_ptr<const unsigned char[]>(texels->data(), [texels](const unsigned char*) {});
  auto dark = std::make_shared<Material>();
  dark->shader = ShaderKind::Unlit;
  dark->texture = checker;
  MeshRenderer& plain = box({-1.2f, 0, 5}, {1, 0, 0});
  MeshRenderer& textured = box({1.2f, 0, 5}, Color::white());
  textured.material = dark;
  for (int context = 0; context < 2; ++context) {
    if (context) {
      ASSERT_NO_FATAL_FAILURE(reopen());
    }
    auto px = frame();
    Vector3 s = camera->worldToScreenPoint(plain.object().placement().position());
    Rgb c = at(px, static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(c.r, 240) << "context " << context;
    EXPECT_LT(c.g + c.b, 20) << "context " << context;
  }
}

// A picture whose header is sound but whose pixels are cut short loads, and its first draw
// shows it magenta beside a sound one drawn as it is, saying so once, naming the file.
TEST_F(PictureFixture, APictureThatDoesNotDecodeDrawsMagentaAndSaysSoOnce) {
  auto dir = std::filesystem::temp_directory_path() / ("hushwood-render-cut-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::vector<unsigned char> px(32 * 32 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<unsigned char>(i * 7 % 251);
  ASSERT_TRUE(images::writePng((dir / "noise.png").string(), 32, 32, px.data()));
  std::string whole = readBoundedFile((dir / "noise.png").string(), file_limits::picture, "picture");
  std::ofstream((dir / "cut.png").string(), std::ios::binary) << whole.substr(0, whole.size() / 2);
  const unsigned char green[4] = {0, 255, 0, 255};
  ASSERT_TRUE(images::writePng((dir / "green.png").string(), 1, 1, green));
  auto place = [&](const char* file, float x) {
    SceneObject& o = world.createObject(file);
    o.placement().setPosition({x, 0, 3});
    auto sprite = assets::load<Sprite>((dir / file).string());
    sprite->width = sprite->height = 100;  // one unit across
    o.addComponent<SpriteRenderer>().sprite = sprite;
  };
  place("cut.png", -0.6f);
  place("green.png", 0.6f);
  diagnostics().capture(true);
  auto px0 = frame();
  auto px1 = frame();
  diagnostics().capture(false);
  auto seen = [&](const std::vector<unsigned char>& f, float x) {
    Vector3 s = camera->worldToScreenPoint({x, 0, 3});
    return at(f, static_cast<int>(s.x), static_cast<int>(s.y));
  };
  for (const auto& f : {px0, px1}) {
    Rgb bad = seen(f, -0.6f);
    EXPECT_GT(bad.r, 240);
    EXPECT_LT(bad.g, 10);
    EXPECT_GT(bad.b, 240);
  }
  EXPECT_GT(seen(px0, 0.6f).g, 240);
  ASSERT_EQ(diagnostics().lines().size(), 1u);
  EXPECT_NE(diagnostics().lines()[0].find((dir / "cut.png").string()), std::string::npos) << diagnostics().lines()[0];
  diagnostics().clear();
}

// Text is laid out from the fonts' metrics before their atlases are baked, and drawn with the
// baked glyphs: right-aligned text ends at its rectangle's edge in either font.
TEST_F(PictureFixture, RightAlignedTextEndsAtItsEdgeInEitherFont) {
  struct Gui : Behaviour {
    const char* font = "";
    void onGUI() override {
      canvas2D(world()).text({10, 40, 140, 40}, "Hushwood", 24, Color::white(), TextAlign::Right, font);
    }
  };
  Gui& gui = world.createObject("Gui").addComponent<Gui>();
  for (const char* font : {"", "fonts/Humor-Sans.ttf"}) {
    gui.font = font;
    auto px = frame();
    int right = -1;
    for (int y = 40; y < 80; ++y)
      for (int x = 0; x < W; ++x)
        if (at(px, x, y).r > 100) right = std::max(right, x);
    EXPECT_NEAR(right, 149, 3) << font;
  }
}

// A picture read from a file lets its pixels go once uploaded: a new GL context reads and
// decodes the file again and draws it as before.
TEST_F(PictureFixture, APictureFileDrawsAgainInANewContext) {
  auto dir = std::filesystem::temp_directory_path() / ("hushwood-render-again-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const unsigned char red[4] = {255, 0, 0, 255};
  ASSERT_TRUE(images::writePng((dir / "red.png").string(), 1, 1, red));
  auto sprite = assets::load<Sprite>((dir / "red.png").string());
  sprite->width = sprite->height = 100;
  SceneObject& o = world.createObject("Picture");
  o.placement().setPosition({0, 0, 3});
  o.addComponent<SpriteRenderer>().sprite = sprite;
  auto isRed = [](Rgb c) { return c.r > 240 && c.g < 10; };
  EXPECT_TRUE(isRed(at(frame(), W / 2, H / 2)));
  EXPECT_FALSE(sprite->pixels);
  ASSERT_NO_FATAL_FAILURE(reopen());
  EXPECT_TRUE(isRed(at(frame(), W / 2, H / 2)));
}

// The glyph atlas keeps one byte of coverage a texel and is drawn as white with that alpha:
// the letters are white, their edges blend into the black around them, and a new GL context
// draws the same text from the coverage the font kept.
TEST_F(PictureFixture, TextIsWhiteGlyphsOverTheirGapsAndDrawsAgainInANewContext) {
  struct Gui : Behaviour {
    void onGUI() override {
      canvas2D(world()).text({10, 40, 140, 40}, "Hushwood", 24, Color::white(), TextAlign::Left, "");
    }
  };
  world.createObject("Gui").addComponent<Gui>();
  auto first = frame();
  int white = 0, black = 0, edge = 0;
  for (int y = 40; y < 80; ++y)
    for (int x = 10; x < 150; ++x) {
      Rgb c = at(first, x, y);
      white += c.r > 200 && c.g > 200 && c.b > 200;
      black += c.r < 10 && c.g < 10 && c.b < 10;
      edge += c.r > 40 && c.r < 200 && std::abs(c.r - c.g) < 8 && std::abs(c.r - c.b) < 8;
    }
  EXPECT_GT(white, 50);
  EXPECT_GT(black, 50);
  EXPECT_GT(edge, 20);
  ASSERT_NO_FATAL_FAILURE(reopen());
  EXPECT_EQ(frame(), first);
}

// A model's mesh lets its lists go once uploaded: a new GL context reads them from the file
// again and draws the same picture, and reading a list gives the file's lists back.
TEST_F(PictureFixture, AModelDrawsAgainInANewContextAfterItsListsWentToTheGpu) {
  auto dir = std::filesystem::temp_directory_path() / ("hushwood-render-model-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  assets::setContentRoot(dir.string());
  test::TinyGltf square;
  square.write(dir / "square.gltf");
  renderSettings(world).ambientLight = Color::white();
  MeshRenderer& r = box({0, 0, 1.2f}, {1, 0.5f, 0.2f}, false);
  r.model = assets::load<Model>("square.gltf");
  const size_t vertices = r.model->mesh->vertices().size();
  ASSERT_GT(vertices, 0u);
  auto first = frame();
  EXPECT_FALSE(r.model->mesh->listsHeld());
  Rgb c = at(first, W / 2, H / 2);
  EXPECT_GT(c.r, 100);
  ASSERT_NO_FATAL_FAILURE(reopen());
  EXPECT_EQ(frame(), first);
  EXPECT_EQ(r.model->mesh->vertices().size(), vertices);
  assets::setContentRoot(HW_SOURCE_DIR "/content");
}

}  // namespace
}  // namespace hw
