/*
 * Registers the collider types for scene files and ties each collider to the physics system as it
 * is enabled, disabled and destroyed. The world-space bounding box is worked out on demand from
 * the object's current placement, so no cached box can go stale. Replacing a mesh collider's
 * geometry bumps a revision counter instead of touching the physics world directly. The system
 * pointer is null while the collider is outside the physics world, which is why the exit paths
 * test it first.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "core/FieldCodecs.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Graphics.h"

#include <nlohmann/json.hpp>
#include "core/World.h"

namespace hw {

// A box of a MeshCollider in a scene file: {"center": [x, y, z], "size": [...], "eulerAngles": [...]}.
template <>
struct FieldCodec<MeshCollider::Box> {
  // Keys missing from the JSON leave the matching field of `out` as it came in, so a box given
  // only a center keeps the unit size. An unknown key is reported rather than skipped, which
  // catches misspellings.
  static void read(MeshCollider::Box& out, const nlohmann::json& j, FieldReader& r) {
    if (!j.is_object()) r.fail("expected a box {\"center\", \"size\", \"eulerAngles\"}");
    for (auto& [key, value] : j.items()) {
      if (key == "center")
        FieldCodec<Vector3>::read(out.center, value, r);
      else if (key == "size")
        FieldCodec<Vector3>::read(out.size, value, r);
      else if (key == "eulerAngles")
        FieldCodec<Vector3>::read(out.eulerAngles, value, r);
      else
        r.fail("unknown box key \"" + key + "\" (expected center, size, eulerAngles)");
    }
  }
};

HW_REGISTER(Collider) { HW_FIELD(isTrigger); }
HW_REGISTER(BoxCollider) {
  t.base<Collider>();
  HW_FIELD(center);
  HW_FIELD(size);
}
HW_REGISTER(SphereCollider) {
  t.base<Collider>();
  HW_FIELD(center);
  HW_FIELD(radius);
}
HW_REGISTER(CapsuleCollider) {
  t.base<Collider>();
  HW_FIELD(center);
  HW_FIELD(radius);
  HW_FIELD(height);
}
// A scene file may fill both the triangle lists and the boxes; bounds() then uses the boxes alone.
HW_REGISTER(MeshCollider) {
  t.base<Collider>();
  HW_FIELD(vertices);
  HW_FIELD(indices);
  HW_FIELD(boxes);
}

// All six faces count as inside: a box of size 2 around the origin contains x = 1.
bool Bounds::contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

void Collider::onEnable() { world().system<PhysicsSystem>().colliderEnabled(*this); }
void Collider::onDisable() {
  if (system_) system_->colliderDisabled(*this);
}
void Collider::onDestroy() {
  if (system_) system_->colliderDisabled(*this);
  // This lookup may come back null, so destruction also works in a world that has no physics
  // system left.
  if (auto* s = world().findSystem<PhysicsSystem>()) s->colliderDestroyed(*this);
}

Ref<RigidBody> Collider::attachedRigidbody() const {
  if (!alive()) return {};
  // The walk starts at the collider's own object. A body that is dead or disabled does not end it,
  // so an enabled body further up is still found.
  for (const Placement* p = &placement(); p; p = p->parent())
    for (auto& c : p->object().components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->alive() && rb->enabled()) return Ref<RigidBody>(rb);
  return {};
}

namespace {
struct BoxGrow {
  // The inverted infinite start lets the first point set both corners, and lets bounds() recognize
  // that nothing was added.
  Vector3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  void add(Vector3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  void addBox(const Placement& pl, Vector3 center, Quaternion rot, Vector3 size) {
    Vector3 h = size * 0.5f;
    // The bits of i choose the sign per axis: i = 5 gives +x, -y, +z. All eight corners are needed
    // because rotation can make any of them the extreme one.
    for (int i = 0; i < 8; ++i) {
      Vector3 k{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
      add(pl.transformPoint(center + rot * k));
    }
  }
  Bounds bounds() const {
    if (lo.x > hi.x) return {};
    return {(lo + hi) * 0.5f, hi - lo};
  }
};
}  // namespace

Bounds Collider::bounds() const {
  const Placement& p = placement();
  Vector3 s = p.lossyScale();
  BoxGrow g;
  auto roundShape = [&](Vector3 center, float radius, float height) {
    Vector3 c = p.transformPoint(center);
    float r = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.z));
    // A capsule cannot be shorter than its two caps: radius 0.5 and height 2 under scale (3, 1, 1)
    // give r = 1.5 and a half height of max(1, 1.5) = 1.5.
    float hy = std::max(std::fabs(height * s.y) * 0.5f, r);
    return Bounds{c, {2 * r, 2 * hy, 2 * r}};
  };
  if (auto* b = dynamic_cast<const BoxCollider*>(this)) {
    g.addBox(p, b->center, Quaternion::identity(), b->size);
  } else if (auto* sp = dynamic_cast<const SphereCollider*>(this)) {
    float r = std::fabs(sp->radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return {p.transformPoint(sp->center), {2 * r, 2 * r, 2 * r}};
  } else if (auto* c = dynamic_cast<const CapsuleCollider*>(this)) {
    return roundShape(c->center, c->radius, c->height);
  } else if (auto* k = dynamic_cast<const CharacterCapsule*>(this)) {
    return roundShape(k->center, k->radius, k->height);
  } else if (auto* m = dynamic_cast<const MeshCollider*>(this)) {
    if (!m->boxes.empty())
      for (auto& bx : m->boxes) g.addBox(p, bx.center, Quaternion::euler(bx.eulerAngles), bx.size);
    else
      for (auto& v : m->vertices) g.add(p.transformPoint(v));
  }
  return g.bounds();
}

void BoxCollider::awake() {
  // Default values are the only sign of an unconfigured box, so one deliberately set to a zero
  // center and unit size is fitted to the mesh too.
  if (!(center == Vector3::zero() && size == Vector3::one())) return;
  Vector3 c, s;
  if (meshLocalBounds(object(), c, s)) {
    center = c;
    size = s;
  }
}

void MeshCollider::setTriangles(std::vector<Vector3> v, std::vector<int> i) {
  vertices = std::move(v);
  indices = std::move(i);
  // Boxes take precedence over triangles, so leftovers here would hide the new mesh.
  boxes.clear();
  changed();
}

void MeshCollider::setBoxes(std::vector<Box> b) {
  boxes = std::move(b);
  vertices.clear();
  indices.clear();
  changed();
}

}  // namespace hw
