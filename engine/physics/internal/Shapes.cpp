// Bullet shapes built from colliders, and the plain geometry of colliders (triangles,
// inside tests) that queries and the navigation mesh use.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "engine/physics/internal/BulletWorld.h"

namespace hw::physics_internal {

namespace {

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }
Vector3 absv(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Degenerate shapes would give Bullet zero-sized objects; keep a sliver.
constexpr float kMinExtent = 1e-4f;
// The sign is dropped because a negative scale mirrors a shape but must not give a negative
// extent. A full size of (2, 0, -4) becomes half extents (1, 0.0001, 2).
btVector3 safeHalf(Vector3 full) {
  Vector3 h = absv(full) * 0.5f;
  return {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
}

struct CapsuleDims {
  Vector3 center;
  float radius, height;
};
// Reads either capsule type into one form so addPieces can treat them alike. `out` is left
// untouched when the result is false.
bool capsuleDims(Collider& c, CapsuleDims& out) {
  if (auto* k = dynamic_cast<CharacterCapsule*>(&c)) {
    out = {k->center, k->radius, k->height};
    return true;
  }
  if (auto* k = dynamic_cast<CapsuleCollider*>(&c)) {
    out = {k->center, k->radius, k->height};
    return true;
  }
  return false;
}

// The entry owns the shape through `shapes`, while the child keeps a plain pointer to it, so a
// child must not outlive that list's element. What `extents` holds depends on `kind`, and
// insidePiece relies on it: half sizes for a box, (radius, 0, 0) for a sphere, (radius, half the
// cylinder, 0) for a capsule, zeros for a mesh.
void addPiece(Entry& e, Collider& c, ColliderShape kind, const btTransform& local, btVector3 extents,
              std::unique_ptr<btCollisionShape> shape) {
  Child ch;
  ch.collider = &c;
  ch.kind = kind;
  ch.local = local;
  ch.extents = extents;
  // Must come before the move below, which empties `shape`.
  ch.shape = shape.get();
  e.shapes.push_back(std::move(shape));
  e.children.push_back(ch);
}

// Scale is applied to the size along the box's own axes, before the rotation, and to the center.
// It ends up baked into the shape because the transform carries only rotation and translation.
void addBoxPiece(Entry& e, Collider& c, const btTransform& objectToFrame, Vector3 scale, Vector3 center,
                 Quaternion rotation, Vector3 size) {
  btVector3 half = safeHalf(Vector3::scale(scale, size));
  btTransform offset(bt(rotation), bt(Vector3::scale(scale, center)));
  addPiece(e, c, ColliderShape::Box, objectToFrame * offset, half, std::make_unique<btBoxShape>(half));
}

// Triangle lists from content may be malformed; keep only whole triangles with valid indices.
void validTriangles(const MeshCollider& m, std::vector<int>& out) {
  out.clear();
  // Integer division rounds down to complete triangles: 8 indices give 6, and the last two are
  // dropped.
  size_t whole = m.indices.size() / 3 * 3;
  bool bad = whole != m.indices.size();
  for (size_t i = 0; i < whole; i += 3) {
    bool ok = true;
    for (size_t k = 0; k < 3; ++k) {
      int v = m.indices[i + k];
      if (v < 0 || static_cast<size_t>(v) >= m.vertices.size()) ok = false;
    }
    if (ok)
      out.insert(out.end(), m.indices.begin() + static_cast<long>(i), m.indices.begin() + static_cast<long>(i) + 3);
    else
      bad = true;
  }
  // One message per call however many triangles were dropped. A collider that is no longer alive
  // is not asked for its object, so its path prints as "?".
  if (bad) {
    const SceneObject* o = m.alive() ? &m.object() : nullptr;
    diagnostic("[" + (o ? o->path() : std::string("?")) +
               "] MeshCollider.indices: ignored triangles with indices outside " + std::to_string(m.vertices.size()) +
               " vertices or an incomplete last triangle");
  }
}

// Three outcomes in order of preference: the authored boxes if there are some, one convex hull if
// the caller needs a convex shape, otherwise the exact triangle mesh. A mesh with neither boxes
// nor valid triangles adds no piece at all.
void addMeshPieces(Entry& e, MeshCollider& m, const btTransform& objectToFrame, Vector3 scale, bool convexOnly) {
  if (!m.boxes.empty()) {
    for (auto& b : m.boxes) addBoxPiece(e, m, objectToFrame, scale, b.center, Quaternion::euler(b.eulerAngles), b.size);
    return;
  }
  std::vector<int> tris;
  validTriangles(m, tris);
  if (tris.empty()) return;
  if (convexOnly) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Points come from the triangle indices, so vertices that no valid triangle uses do not widen
    // the hull. Passing false postpones the bounding box update, which makes the single
    // recalculation after the loop necessary.
    for (int i : tris) hull->addPoint(bt(Vector3::scale(scale, m.vertices[static_cast<size_t>(i)])), false);
    hull->recalcLocalAabb();
    addPiece(e, m, ColliderShape::Mesh, objectToFrame, {}, std::move(hull));
    return;
  }
  std::vector<btScalar> verts;
  verts.reserve(m.vertices.size() * 3);
  for (auto v : m.vertices) {
    Vector3 s = Vector3::scale(scale, v);
    verts.insert(verts.end(), {s.x, s.y, s.z});
  }
  // Bullet's index array keeps pointers to these buffers instead of copying them, so they move
  // into the entry before their addresses are taken and must live as long as the shape.
  e.meshVertices.push_back(std::move(verts));
  e.meshIndices.push_back(std::move(tris));
  auto& vs = e.meshVertices.back();
  auto& is = e.meshIndices.back();
  auto array =
      std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(is.size() / 3), is.data(), 3 * sizeof(int),
                                                   static_cast<int>(vs.size() / 3), vs.data(), 3 * sizeof(btScalar));
  auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
  // The triangle shape refers to this array without owning it, so the entry keeps it alive too.
  e.meshes.push_back(std::move(array));
  addPiece(e, m, ColliderShape::Mesh, objectToFrame, {}, std::move(shape));
}

}  // namespace

// Bullet's standard filter admits a pair only when each side's mask contains the other's group, so
// a change here usually has to be made in two cases. Static and trigger groups leave each other
// out, for example, while trigger and capsule name each other. An unknown group collides with
// nothing.
int maskFor(int group) {
  switch (group) {
    case GStatic:
      return GDynamic | GTriggerBody;
    case GDynamic:
      return GAll;
    case GKinematic:
      return GDynamic | GTrigger | GTriggerBody;
    case GTrigger:
      return GDynamic | GKinematic | GTriggerBody | GCapsule;
    case GTriggerBody:
      return GAll;
    case GCapsule:
      return GDynamic | GTrigger | GTriggerBody;
    default:
      return 0;
  }
}

// Scale is left out on purpose: addPieces has already multiplied it into the sizes and offsets.
btTransform worldFrame(const Placement& p) { return btTransform(bt(p.rotation()), bt(p.position())); }

// Collects what the built shape depends on, so that equal keys mean no rebuild is needed. Slots 0
// to 5 take the collider's own fields and 9 to 11 the world scale. `tag` must come from shapeTagOf
// for this same collider, since the casts below are unchecked.
ShapeKey shapeKeyOf(Collider& c, ShapeTag tag) {
  ShapeKey k;
  k.kind = static_cast<int>(c.shape());
  k.trigger = c.isTrigger;
  Vector3 s = c.placement().lossyScale();
  k.values[9] = s.x;
  k.values[10] = s.y;
  k.values[11] = s.z;
  auto put = [&](Vector3 a, Vector3 b) {
    k.values[0] = a.x, k.values[1] = a.y, k.values[2] = a.z;
    k.values[3] = b.x, k.values[4] = b.y, k.values[5] = b.z;
  };
  switch (tag) {
    case ShapeTag::Box: {
      auto& b = static_cast<BoxCollider&>(c);
      put(b.center, b.size);
      break;
    }
    case ShapeTag::Sphere: {
      auto& sp = static_cast<SphereCollider&>(c);
      put(sp.center, {sp.radius, 0, 0});
      break;
    }
    case ShapeTag::Capsule: {
      auto& cc = static_cast<CapsuleCollider&>(c);
      put(cc.center, {cc.radius, cc.height, 0});
      break;
    }
    case ShapeTag::Character: {
      auto& cc = static_cast<CharacterCapsule&>(c);
      put(cc.center, {cc.radius, cc.height, 0});
      break;
    }
    case ShapeTag::Mesh:
      // Mesh contents are represented by their revision number rather than compared vertex by
      // vertex.
      k.revision = static_cast<MeshCollider&>(c).revision();
      break;
    case ShapeTag::Other:
      break;
  }
  return k;
}

ShapeKey shapeKeyOf(Collider& c) { return shapeKeyOf(c, shapeTagOf(c)); }

ShapeTag shapeTagOf(Collider& c) {
  if (dynamic_cast<BoxCollider*>(&c)) return ShapeTag::Box;
  if (dynamic_cast<SphereCollider*>(&c)) return ShapeTag::Sphere;
  if (dynamic_cast<CapsuleCollider*>(&c)) return ShapeTag::Capsule;
  if (dynamic_cast<CharacterCapsule*>(&c)) return ShapeTag::Character;
  if (dynamic_cast<MeshCollider*>(&c)) return ShapeTag::Mesh;
  return ShapeTag::Other;
}

// Compares the fields in place without building a key. For the known tags it does not look at
// scale, so a true result does not rule out a scale change; only `Other` falls through to the full
// key. Comparison is exact, and a NaN field never matches.
bool shapeFieldsMatch(Collider& c, ShapeTag tag, const ShapeKey& k) {
  if (c.isTrigger != k.trigger) return false;
  auto same = [&](Vector3 a, Vector3 b) {
    return a.x == k.values[0] && a.y == k.values[1] && a.z == k.values[2] && b.x == k.values[3] && b.y == k.values[4] &&
           b.z == k.values[5];
  };
  switch (tag) {
    case ShapeTag::Box: {
      auto& b = static_cast<BoxCollider&>(c);
      return same(b.center, b.size);
    }
    case ShapeTag::Sphere: {
      auto& sp = static_cast<SphereCollider&>(c);
      return same(sp.center, {sp.radius, 0, 0});
    }
    case ShapeTag::Capsule: {
      auto& cc = static_cast<CapsuleCollider&>(c);
      return same(cc.center, {cc.radius, cc.height, 0});
    }
    case ShapeTag::Character: {
      auto& cc = static_cast<CharacterCapsule&>(c);
      return same(cc.center, {cc.radius, cc.height, 0});
    }
    case ShapeTag::Mesh:
      return static_cast<MeshCollider&>(c).revision() == k.revision;
    case ShapeTag::Other:
      break;
  }
  return shapeKeyOf(c) == k;
}

// Takes a snapshot of the shape fields as one run of raw bytes, from the first field to just past
// the last. This relies on those fields being declared next to each other in the collider. `at`
// points into the collider itself, so it is valid only while the collider lives; null means there
// is no run to compare.
void FieldWatch::take(Collider& c, ShapeTag tag) {
  seenTrigger = c.isTrigger;
  auto span = [&](const void* first, const void* end) {
    at = static_cast<const unsigned char*>(first);
    // If the end lay before the start, the difference would wrap to a huge count and the size
    // limit below would reject it.
    bytes = static_cast<unsigned>(static_cast<const unsigned char*>(end) - at);
  };
  at = nullptr;
  bytes = 0;
  switch (tag) {
    case ShapeTag::Box: {
      auto& b = static_cast<BoxCollider&>(c);
      // One past `size` is the end of the run: two vectors of three floats make 24 bytes. A
      // sphere's center and radius make 16, a capsule's three fields 20.
      span(&b.center, &b.size + 1);
      break;
    }
    case ShapeTag::Sphere: {
      auto& sp = static_cast<SphereCollider&>(c);
      span(&sp.center, &sp.radius + 1);
      break;
    }
    case ShapeTag::Capsule: {
      auto& cc = static_cast<CapsuleCollider&>(c);
      span(&cc.center, &cc.height + 1);
      break;
    }
    case ShapeTag::Character: {
      auto& cc = static_cast<CharacterCapsule&>(c);
      span(&cc.center, &cc.height + 1);
      break;
    }
    case ShapeTag::Mesh:
    case ShapeTag::Other:
      break;
  }
  // Only field runs of 16 to 24 bytes; anything else compares whole keys.
  if (bytes < 16 || bytes > 24) at = nullptr;
  if (!at) return;
  read(at, bytes, seen);
  // Stored as a signed offset from `at`, since the flag may lie before the shape fields.
  trigger = static_cast<int32_t>(reinterpret_cast<const unsigned char*>(&c.isTrigger) - at);
}

void addPieces(Entry& e, Collider& c, const btTransform& objectToFrame, Vector3 scale, bool convexOnly) {
  CapsuleDims cap;
  if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
    addBoxPiece(e, c, objectToFrame, scale, b->center, Quaternion::identity(), b->size);
  } else if (auto* s = dynamic_cast<SphereCollider*>(&c)) {
    // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale (1, -3,
    // 2) becomes 1.5.
    float r = std::max(std::fabs(s->radius) * std::max(maxAbs(scale.x, scale.y), std::fabs(scale.z)), kMinExtent);
    btTransform offset(btQuaternion::getIdentity(), bt(Vector3::scale(scale, s->center)));
    addPiece(e, c, ColliderShape::Sphere, objectToFrame * offset, {r, 0, 0}, std::make_unique<btSphereShape>(r));
  } else if (capsuleDims(c, cap)) {
    float r = std::max(std::fabs(cap.radius) * maxAbs(scale.x, scale.z), kMinExtent);
    float h = std::fabs(cap.height * scale.y);
    // Bullet's capsule height excludes the round caps. Radius 0.5 and height 2 under scale (1, 2,
    // 1) give a total of 4 and a cylinder of 3. A height below twice the radius gives 0, which is
    // a plain sphere.
    float cylinder = std::max(h - 2 * r, 0.0f);
    btTransform offset(btQuaternion::getIdentity(), bt(Vector3::scale(scale, cap.center)));
    addPiece(e, c, ColliderShape::Capsule, objectToFrame * offset, {r, cylinder * 0.5f, 0},
             std::make_unique<btCapsuleShape>(r, cylinder));
  } else if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
    addMeshPieces(e, *m, objectToFrame, scale, convexOnly);
  }
}

// Call after all pieces are added. A lone piece outside a Body is returned directly and its
// placement goes to `offset`, which the caller has to combine with the object's frame. Otherwise a
// compound holds the placements and `offset` stays identity. The entry owns the result either way.
btCollisionShape* finishShape(Entry& e) {
  e.compound.reset();
  e.offset = btTransform::getIdentity();
  if (e.children.size() == 1 && e.kind != Entry::Kind::Body) {
    e.offset = e.children.front().local;
    return e.children.front().shape;
  }
  e.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(e.children.size()));
  // Added in list order, so a compound child index is also an index into `children`.
  for (auto& ch : e.children) e.compound->addChildShape(ch.local, ch.shape);
  return e.compound.get();
}

bool insidePiece(const Child& piece, const btTransform& objectWorld, const btVector3& point) {
  // The piece's own placement is local to the collision object; a single piece is the object.
  btVector3 p = (objectWorld * piece.local).invXform(point);
  switch (piece.kind) {
    case ColliderShape::Box:
      return std::fabs(p.x()) <= piece.extents.x() && std::fabs(p.y()) <= piece.extents.y() &&
             std::fabs(p.z()) <= piece.extents.z();
    case ColliderShape::Sphere:
      return p.length2() <= piece.extents.x() * piece.extents.x();
    case ColliderShape::Capsule: {
      // Nearest height on the capsule's inner segment. With radius 0.5 and half cylinder 1.5, a
      // point on the axis at 1.8 clamps to 1.5 and is 0.3 away, so it is inside.
      float y = std::clamp(p.y(), -piece.extents.y(), piece.extents.y());
      return (p - btVector3(0, y, 0)).length2() <= piece.extents.x() * piece.extents.x();
    }
    case ColliderShape::Mesh:
      // Hulls and triangle meshes never report a point inside. A mesh made of boxes still does,
      // because its pieces were added with the Box kind.
      return false;
  }
  return false;
}

namespace {
// Six faces of the unit-half-extent box mapped by `place`, two triangles each.
template <class F>
void boxCorners(F place, std::vector<Vector3>& v, std::vector<int>& idx) {
  static const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  static const Vector3 tangents[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}};
  for (int f = 0; f < 6; ++f) {
    // For n = (1, 0, 0) and u = (0, 1, 0), w is (0, 0, 1). The first three corners are then (1,
    // -1, -1), (1, 1, -1) and (1, 1, 1), whose cross product (4, 0, 0) points along n.
    Vector3 n = normals[f], u = tangents[f], w = Vector3::cross(n, u);
    // With cross(u, w) = n these corners wind so that cross(b - a, c - a) faces out.
    Vector3 corners[4] = {n - u - w, n + u - w, n + u + w, n - u + w};
    // Indices count from what the buffer already holds. Faces do not share corners, so each box
    // adds 24 vertices and 36 indices.
    int base = static_cast<int>(v.size());
    for (auto& k : corners) v.push_back(place(k));
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
}

void boxTriangles(const Placement& p, Vector3 center, Quaternion rotation, Vector3 size, std::vector<Vector3>& v,
                  std::vector<int>& idx) {
  Vector3 h = size * 0.5f;
  boxCorners([&](Vector3 k) { return p.transformPoint(center + rotation * Vector3::scale(k, h)); }, v, idx);
}
}  // namespace

// Appends to both lists without clearing them, so the triangles of several colliders can be
// gathered in one pair of buffers.
void worldTriangles(Collider& c, std::vector<Vector3>& v, std::vector<int>& idx) {
  const Placement& p = c.placement();
  if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
    boxTriangles(p, b->center, Quaternion::identity(), b->size, v, idx);
  } else if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
    if (!m->boxes.empty()) {
      for (auto& bx : m->boxes) boxTriangles(p, bx.center, Quaternion::euler(bx.eulerAngles), bx.size, v, idx);
      return;
    }
    std::vector<int> tris;
    validTriangles(*m, tris);
    int base = static_cast<int>(v.size());
    // All vertices are copied, even those only dropped triangles used, so that `base + i` stays
    // correct: with 8 vertices already present, index 2 becomes 10.
    for (auto& vert : m->vertices) v.push_back(p.transformPoint(vert));
    for (int i : tris) idx.push_back(base + i);
  } else {
    // Round shapes stand in as their world bounding boxes.
    Bounds bb = c.bounds();
    boxCorners([&](Vector3 k) { return bb.center + Vector3::scale(k, bb.size * 0.5f); }, v, idx);
  }
}

}  // namespace hw::physics_internal
