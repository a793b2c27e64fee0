// Camera maths, headless: no GL anywhere in these tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"

namespace hw {
namespace {

struct CameraFixture : ::testing::Test {
  World world;
  // Declared after world, so it is destroyed first, while the world it was created with still
  // exists.
  std::unique_ptr<Platform> platform = Platform::create(world, {PlatformOptions::Headless, 800, 600, "t", ""});
  // Each call adds another object to the world, which owns the camera; the reference is good only
  // while that object lives.
  Camera& camera(Vector3 pos, Vector3 euler, const char* tag = "MainCamera") {
    SceneObject& o = world.createObject("Cam");
    o.setTag(tag);
    o.placement().setPosition(pos);
    o.placement().setEulerAngles(euler);
    return o.addComponent<Camera>();
  }
};

// Compares axis by axis, so eps bounds each component and not the distance between the points.
void expectNear(Vector3 a, Vector3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraFixture, HeadlessScreenIsTheVirtualSize) {
  EXPECT_EQ(screenWidth(world), 800);
  EXPECT_EQ(screenHeight(world), 600);
  // A world without a platform still answers, with a default size of 1280 x 720.
  World plain;
  EXPECT_EQ(screenWidth(plain), 1280);
  EXPECT_EQ(screenHeight(plain), 720);
}

TEST_F(CameraFixture, WorldToScreenAndBackRoundTrip) {
  Camera& cam = camera({1, 2, -3}, {10, 35, 0});
  // On the 800 x 600 screen this covers pixels 200 to 600 across and 60 to 540 up.
  cam.rect = {0.25f, 0.1f, 0.5f, 0.8f};  // a viewport that is not the whole screen
  cam.setFieldOfView(50);
  // The last point is one unit from the camera along world z. With the camera turned by 10 and 35
  // degrees its depth is cos 10 * cos 35, about 0.81, so depth and distance differ.
  const Vector3 points[] = {{0, 0, 5}, {3, 4, 8}, {-2, 1, 20}, {1, 2, -2}};
  for (Vector3 p : points) {
    Vector3 s = cam.worldToScreenPoint(p);
    // Depth is measured along the camera's forward.
    EXPECT_NEAR(s.z, Vector3::dot(p - cam.placement().position(), cam.placement().forward()), 1e-4f);
    expectNear(cam.screenToWorldPoint(s), p, 1e-3f);
    expectNear(cam.viewportToWorldPoint(cam.worldToViewportPoint(p)), p, 1e-3f);
  }
}

TEST_F(CameraFixture, PixelSpaceHasItsOriginBottomLeftWithYUp) {
  Camera& cam = camera({0, 0, 0}, {0, 0, 0});
  Vector3 centre = cam.worldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 400, 1e-3f);
  EXPECT_NEAR(centre.y, 300, 1e-3f);
  Vector3 above = cam.worldToScreenPoint({0, 1, 10});
  Vector3 right = cam.worldToScreenPoint({1, 0, 10});
  EXPECT_GT(above.y, 300);
  EXPECT_GT(right.x, 400);
  // The top edge of the view is at the top of the screen.
  float top = 10 * std::tan(30 * mathf::Deg2Rad);
  // The default field of view is 60 degrees from bottom to top, so at depth 10 the upper edge lies
  // 10 * tan 30, about 5.77, above the centre and maps to the full height of 600.
  EXPECT_NEAR(cam.worldToScreenPoint({0, top, 10}).y, 600, 1e-2f);
}

TEST_F(CameraFixture, ViewportCentreRayStartsOnTheNearPlaneAlongTheView) {
  Camera& cam = camera({2, 1, 0}, {20, -40, 0});
  cam.nearClipPlane = 0.5f;
  Ray r = cam.viewportPointToRay({0.5f, 0.5f, 0});
  Vector3 fwd = cam.placement().forward();
  // The origin is half a unit ahead of the camera, at the near plane, not at the camera's own
  // position.
  expectNear(r.origin, cam.placement().position() + fwd * 0.5f, 1e-5f);
  expectNear(r.direction, fwd, 1e-5f);
}

TEST_F(CameraFixture, ScreenRayRunsThroughThePixel) {
  Camera& cam = camera({0, 3, -5}, {15, 10, 0});
  Vector3 pixel{620, 140, 0};
  Ray r = cam.screenPointToRay(pixel);
  // The depth of 12 here and the distance of 7 below are free choices: every point on the ray must
  // fall on the same pixel.
  Vector3 far = cam.screenToWorldPoint({pixel.x, pixel.y, 12});
  Vector3 toFar = (far - r.origin).normalized();
  expectNear(toFar, r.direction, 1e-4f);
  Vector3 back = cam.worldToScreenPoint(r.getPoint(7));
  EXPECT_NEAR(back.x, pixel.x, 1e-2f);
  EXPECT_NEAR(back.y, pixel.y, 1e-2f);
}

TEST_F(CameraFixture, FieldOfViewStaysWithinSaneRange) {
  Camera& cam = camera({0, 0, 0}, {0, 0, 0});
  struct Case {
    float written, read;
  } cases[] = {{60, 60}, {0, 1}, {-30, 1}, {179, 179}, {500, 179}, {1, 1}};
  for (auto c : cases) {
    // Values are clamped to 1 to 179 degrees: 500 reads back as 179, and -30 as 1.
    cam.setFieldOfView(c.written);
    EXPECT_EQ(cam.fieldOfView(), c.read) << c.written;
  }
  cam.setFieldOfView(std::numeric_limits<float>::quiet_NaN());
  // The last case in the table wrote 1, and that value must survive.
  EXPECT_EQ(cam.fieldOfView(), 1);  // a non-number is ignored
  // Broken clip planes still give finite maths.
  cam.nearClipPlane = 0;
  // The clip planes are plain fields that take any value, unlike the field of view, so the camera
  // has to cope with a zero near plane and a far plane behind it when it does the maths.
  cam.farClipPlane = -3;
  Vector3 s = cam.worldToScreenPoint({0, 0, 4});
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
  EXPECT_TRUE(cam.viewportPointToRay({0.5f, 0.5f, 0}).origin.isFinite());
}

TEST_F(CameraFixture, MainCameraIsOnTheFirstActiveTaggedObject) {
  EXPECT_FALSE(Camera::main(world));
  // Created before the others, so a search that ignored the tag would return this one.
  Camera& other = camera({0, 0, 0}, {0, 0, 0}, "Untagged");
  Camera& first = camera({0, 0, 0}, {0, 0, 0});
  Camera& second = camera({0, 0, 0}, {0, 0, 0});
  (void)other;
  EXPECT_EQ(Camera::main(world).get(), &first);
  // No frame runs in between: the next lookup must already skip the inactive object.
  first.object().setActive(false);
  EXPECT_EQ(Camera::main(world).get(), &second);
}

TEST_F(CameraFixture, FarClipPlaneChangesTheProjectionAtRunTime) {
  Camera& cam = camera({0, 0, 0}, {0, 0, 0});
  // A copy, so it keeps the old values when the far plane changes.
  Matrix4x4 before = cam.projectionMatrix();
  cam.farClipPlane = 45;
  Matrix4x4 after = cam.projectionMatrix();
  // A point at depth 45 now lies exactly on the far plane (clip depth 1).
  Vector3 ndc = after.multiplyPoint({0, 0, 45});
  EXPECT_NEAR(ndc.z, 1, 1e-4f);
  EXPECT_NE(before.m[2][2], after.m[2][2]);
}

}  // namespace
}  // namespace hw
