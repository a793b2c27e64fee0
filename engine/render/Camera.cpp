/*
 * Turns a camera's placement, field of view and screen rectangle into matrices, point conversions
 * and rays. Points pass through three spaces, world, viewport and screen pixels, and the
 * world-to-screen pair is built by chaining the smaller steps. Serialized values may be out of
 * range, so the maths reads them through fieldOfView, clipPlanes and pixelRect, which correct them
 * on each call and leave the stored fields untouched.
 */
#include "engine/render/Camera.h"

#include "engine/render/internal/Membership.h"

#include <cmath>

#include "core/FieldCodecs.h"
#include "core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace hw {

HW_ENUM(CameraClear, "Skybox", "SolidColor", "Depth", "Nothing")

namespace {
// Non-finite input becomes 60 because a clamp would let a NaN through; 200 becomes 179, short of
// the 180 at which the tangent of the half angle blows up.
float saneFieldOfView(float degrees) { return std::isfinite(degrees) ? mathf::clamp(degrees, 1.0f, 179.0f) : 60.0f; }
// A depth that can be divided by: points on the camera's plane project as if just in front.
float divisibleDepth(float z) { return std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z; }
}  // namespace

// Tagged objects without a Camera are passed over. The scratch list is kept per thread, so its
// storage is reused between calls without being shared across threads.
Ref<Camera> Camera::main(World& world) {
  static thread_local std::vector<Ref<SceneObject>> tagged;
  tagged.clear();
  world.findAllWithTag("MainCamera", tagged);
  Ref<Camera> found;
  for (const Ref<SceneObject>& o : tagged)
    if ((found = o->getComponent<Camera>())) break;
  // A Ref left in the list would keep a camera destroyed later from being freed.
  tagged.clear();
  return found;
}

// A non-finite value is ignored and the previous angle stays.
void Camera::setFieldOfView(float degrees) {
  if (std::isfinite(degrees)) fieldOfView_ = saneFieldOfView(degrees);
}

// Near has to be settled first, since far is judged against the corrected near: near 10 with far 5
// gives 10 and about 10.0001.
void Camera::clipPlanes(float& n, float& f) const {
  n = std::isfinite(nearClipPlane) && nearClipPlane > 1e-5f ? nearClipPlane : 0.01f;
  f = std::isfinite(farClipPlane) && farClipPlane > n + 1e-4f ? farClipPlane : n + 1e-4f;
}

Vector4 Camera::pixelRect() const {
  World& w = world();
  float sw = static_cast<float>(screenWidth(w)), sh = static_cast<float>(screenHeight(w));
  auto fin = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
  // Both edges are clamped rather than the size, so a rectangle hanging off the screen is cut, not
  // shifted: x 0.5 with width 1 on a 1280-pixel screen gives x 640, width 640.
  float x0 = mathf::clamp01(fin(rect.x, 0)), y0 = mathf::clamp01(fin(rect.y, 0));
  float x1 = mathf::clamp01(fin(rect.x, 0) + fin(rect.z, 1)), y1 = mathf::clamp01(fin(rect.y, 0) + fin(rect.w, 1));
  // Never narrower than a pixel, so aspect and conversions stay finite.
  return {x0 * sw, y0 * sh, std::fmax((x1 - x0) * sw, 1.0f), std::fmax((y1 - y0) * sh, 1.0f)};
}

float Camera::aspect() const {
  Vector4 r = pixelRect();
  return r.z / r.w;
}

Matrix4x4 Camera::projectionMatrix() const {
  float n, f;
  clipPlanes(n, f);
  return Matrix4x4::perspective(fieldOfView(), aspect(), n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Placement& p = placement();
  return Matrix4x4::rotate(Quaternion::inverse(p.rotation())) * Matrix4x4::translate(-p.position());
}

// The returned z is the true depth, negative behind the camera; only the division uses the nudged
// one. With a 90 degree view and aspect 1, a point 1 right and 2 ahead has ndcX 1 / 2 = 0.5 and
// lands at viewport x 0.75.
Vector3 Camera::worldToViewportPoint(Vector3 world) const {
  const Placement& p = placement();
  Vector3 v = Quaternion::inverse(p.rotation()) * (world - p.position());
  float tanHalf = std::tan(fieldOfView() * mathf::Deg2Rad * 0.5f);
  float z = divisibleDepth(v.z);
  float ndcX = v.x / (z * tanHalf * aspect()), ndcY = v.y / (z * tanHalf);
  return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, v.z};
}

// Undoes worldToViewportPoint by multiplying by the depth in vp.z, so a depth of zero gives the
// camera's own position whatever x and y are.
Vector3 Camera::viewportToWorldPoint(Vector3 vp) const {
  const Placement& p = placement();
  float tanHalf = std::tan(fieldOfView() * mathf::Deg2Rad * 0.5f);
  float ndcX = vp.x * 2 - 1, ndcY = vp.y * 2 - 1;
  Vector3 v{ndcX * vp.z * tanHalf * aspect(), ndcY * vp.z * tanHalf, vp.z};
  return p.position() + p.rotation() * v;
}

Vector3 Camera::screenToViewportPoint(Vector3 s) const {
  Vector4 r = pixelRect();
  return {(s.x - r.x) / r.z, (s.y - r.y) / r.w, s.z};
}

Vector3 Camera::viewportToScreenPoint(Vector3 v) const {
  Vector4 r = pixelRect();
  return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vector3 Camera::screenToWorldPoint(Vector3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(Vector3 viewport) const {
  float n, f;
  clipPlanes(n, f);
  Vector3 origin = viewportToWorldPoint({viewport.x, viewport.y, n});
  Vector3 dir = origin - placement().position();
  // Far from the world's origin, a small near offset can vanish when added to the position in
  // float, leaving no direction; forward stands in then.
  return Ray(origin, dir.sqrMagnitude() > 0 ? dir : placement().forward());
}

Ray Camera::screenPointToRay(Vector3 screen) const { return viewportPointToRay(screenToViewportPoint(screen)); }

template class RenderMember<Camera>;

HW_REGISTER(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView_);
  HW_FIELD(nearClipPlane);
  HW_FIELD(farClipPlane);
  HW_FIELD(rect);
  HW_FIELD(depth);
  HW_FIELD(cullingMask);
  HW_FIELD(clearFlags);
  HW_FIELD(backgroundColor);
  HW_FIELD(showOutlines);
}

}  // namespace hw

namespace hw {
// Corrected on reading as well as in the setter, because the registered field refers to the raw
// member directly.
float Camera::fieldOfView() const { return saneFieldOfView(fieldOfView_); }
}  // namespace hw
