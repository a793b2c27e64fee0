// A camera: a perspective view from its object's placement into a rectangle of the screen.
// Pixel space has its origin at the bottom-left corner with y up; viewport space is 0..1 over
// the camera's own rectangle. Depth ("z") is measured along the camera's forward from its
// position. Every conversion works headless, against the virtual screen size.
#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "engine/render/RenderMember.h"

namespace hw {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

class Camera : public RenderMember<Camera> {
 public:
  // The camera on the first active object tagged "MainCamera"; absent when there is none.
  static Ref<Camera> main(World& world);

  // Vertical field of view in degrees, kept within 1..179 whatever is written.
  float fieldOfView() const;
  void setFieldOfView(float degrees);

  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Vector4 rect{0, 0, 1, 1};  // x, y, width, height of the viewport in 0..1 of the screen
  float depth = 0;           // cameras render in increasing depth
  LayerMask cullingMask = LayerMask::all();
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.02f, 0.02f, 0.03f, 1};
  // Off for views of objects away from the world (a panel's), where the probe's highlight means nothing.
  bool showOutlines = true;

  // The viewport in screen pixels: x, y, width, height.
  Vector4 pixelRect() const;
  float aspect() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;  // the view matrix (no scale)

  Vector3 worldToScreenPoint(Vector3 world) const;
  Vector3 screenToWorldPoint(Vector3 screen) const;
  Vector3 worldToViewportPoint(Vector3 world) const;
  Vector3 viewportToWorldPoint(Vector3 viewport) const;
  Vector3 screenToViewportPoint(Vector3 screen) const;
  Vector3 viewportToScreenPoint(Vector3 viewport) const;
  // Rays start on the near plane and run away from the camera through the point.
  Ray screenPointToRay(Vector3 screen) const;
  Ray viewportPointToRay(Vector3 viewport) const;

 private:
  HW_DESCRIBED(Camera);
  // Near and far as used for maths: finite, near > 0 and far beyond near.
  void clipPlanes(float& nearPlane, float& farPlane) const;
  float fieldOfView_ = 60;
};

}  // namespace hw
