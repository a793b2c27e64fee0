// Debug lines: collider wireframes, recent rays and lines from other facilities; and the
// static triangles the navigation mesh is built from.
#include <cmath>

#include "engine/physics/internal/BulletWorld.h"

namespace hw {

using namespace physics_internal;

namespace {
void wireBox(DebugLines& out, const Bounds& b, Color c) {
  Vector3 lo = b.min(), hi = b.max();
  // Each corner index is three bits, one per axis. An edge joins two corners that differ in one
  // bit and is emitted from the end where that bit is clear, so 12 edges come out with no
  // duplicates.
  auto corner = [&](int i) { return Vector3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1)
      if (!(i & bit)) out.push_back({corner(i), corner(i | bit), c});
}
}  // namespace

// The returned list is a reused buffer, overwritten by the next call. Recent rays are emptied on
// both paths, so each one is drawn at most once and none pile up while drawing is off.
const DebugLines& PhysicsSystem::debugLines() {
  DebugLines& out = impl_->lines;
  out.clear();
  if (!physicsDebugDraw) {
    impl_->recentRays.clear();
    return out;
  }
  impl_->sync(false);
  const Color solid{0.2f, 1, 0.2f}, trigger{1, 0.8f, 0.1f}, body{0.3f, 0.6f, 1}, ray{1, 0.2f, 0.2f};
  for (auto& s : impl_->colliders) {
    Collider& c = *s->collider;
    if (!c.isActiveAndEnabled()) continue;
    if (c.shape() == ColliderShape::Mesh) {
      std::vector<Vector3> v;
      std::vector<int> idx;
      worldTriangles(c, v, idx);
      // An incomplete triple at the end is ignored; (k + 1) % 3 closes the triangle back to its
      // first vertex.
      for (size_t i = 0; i + 2 < idx.size(); i += 3)
        for (int k = 0; k < 3; ++k)
          out.push_back({v[static_cast<size_t>(idx[i + k])], v[static_cast<size_t>(idx[i + (k + 1) % 3])], solid});
      continue;
    }
    // The trigger color wins over the body color when a collider is both.
    wireBox(out, c.bounds(), c.isTrigger ? trigger : (s->body ? body : solid));
  }
  for (auto& r : impl_->recentRays) out.push_back({r.first, r.second, ray});
  impl_->recentRays.clear();
  for (auto& src : impl_->debugSources) src(out);
  return out;
}

void PhysicsSystem::addDebugSource(std::function<void(DebugLines&)> source) {
  impl_->debugSources.push_back(std::move(source));
}

void PhysicsSystem::collectStaticTriangles(LayerMask mask, std::vector<Vector3>& vertices, std::vector<int>& indices) {
  impl_->sync(false);
  for (auto& s : impl_->colliders) {
    Collider& c = *s->collider;
    // Only colliders whose own entry is static contribute, which keeps moving bodies and triggers
    // out of the result. Neither output list is cleared here.
    if (!s->own || s->own->kind != Entry::Kind::Static || !c.isActiveAndEnabled()) continue;
    if (!mask.contains(c.object().layer())) continue;
    worldTriangles(c, vertices, indices);
  }
}

}  // namespace hw
