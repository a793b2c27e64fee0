/*
 * Keeps a mesh's vertex lists, works out its normals and bounds, and builds the six shared
 * primitives. The lists can be out of memory: releaseLists() and deferLists() let them go, and
 * held() reads them back through readAgain when a list is next read or replaced. Cached bounds
 * hold only while version_ stands still, and edits raise it through touch(). The primitives are
 * assembled in a Builder, whose finish() hands them to the ordinary setters.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include "core/Log.h"

namespace hw {

void Mesh::recalculateNormals() {
  // The loop below uses the members directly, so released lists must be back first; touch() at the
  // end drops readAgain.
  held();
  normals_.assign(vertices_.size(), Vector3{});
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // Left-handed world with clockwise front faces: this cross product points outwards.
    // Its length is twice the area, so larger faces weigh more at shared vertices.
    Vector3 n = Vector3::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += n;
    normals_[b] += n;
    normals_[c] += n;
  }
  // A vertex that no triangle uses, or whose faces cancel out, has a zero sum and gets +y.
  for (auto& n : normals_) n = n.sqrMagnitude() > 0 ? n.normalized() : Vector3{0, 1, 0};
  touch();
}

// Without readAgain the lists could not be brought back, so a mesh built or edited in memory keeps
// them.
void Mesh::releaseLists() const {
  if (released_ || !readAgain) return;
  // Measured before the lists go, because bounds() would cache a zero box from an empty vertices_.
  Vector3 c, sz;
  bounds(c, sz);  // kept: the renderer and physics ask for them every frame
  releasedEmpty_ = vertices_.empty();
  released_ = true;
  freeLists();
}

// Swapping with a temporary gives the memory back, where clear() would keep the capacity. Callers
// set released_ themselves.
void Mesh::freeLists() const {
  std::vector<Vector3>().swap(vertices_);
  std::vector<Vector3>().swap(normals_);
  std::vector<Vector2>().swap(uv_);
  std::vector<uint32_t>().swap(triangles_);
  std::vector<Vector4>().swap(tangents_);
  std::vector<Color>().swap(colors_);
}

// Set the submeshes before this call: setSubmeshes() goes through touch(), which clears readAgain
// and measure_ while the lists are still out.
void Mesh::deferLists(std::function<std::shared_ptr<const Mesh>()> read, bool empty,
                      std::function<void(Vector3&, Vector3&)> measure) {
  freeLists();
  ++version_;
  readAgain = std::move(read);
  measure_ = std::move(measure);
  released_ = true;
  releasedEmpty_ = empty;
}

const Mesh& Mesh::held() const {
  if (!released_) return *this;
  // Cleared before reading, so after a failed read the mesh counts as held and empty, and
  // accessors do not try again until it is released once more.
  released_ = false;
  // The file gives the same lists as before, so the version (and what is cached on it) stays.
  std::shared_ptr<const Mesh> fresh = readAgain ? readAgain() : nullptr;
  if (!fresh) {
    diagnostic("render: mesh \"" + path + "\" cannot be read again from its file; it is not drawn");
    return *this;
  }
  // The lists are mutable, so these moves empty `fresh` although it is const. They also bypass its
  // own held(): readAgain must return a mesh whose lists are in memory and which nobody else uses.
  vertices_ = std::move(fresh->vertices_);
  normals_ = std::move(fresh->normals_);
  uv_ = std::move(fresh->uv_);
  triangles_ = std::move(fresh->triangles_);
  tangents_ = std::move(fresh->tangents_);
  colors_ = std::move(fresh->colors_);
  return *this;
}

void Mesh::clear() {
  released_ = false;
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  triangles_.clear();
  tangents_.clear();
  colors_.clear();
  submeshes_.clear();
  touch();
}

void Mesh::bounds(Vector3& center, Vector3& size) const {
  if (boundsVersion_ == version_) {
    center = boundsCenter_;
    size = boundsSize_;
    return;
  }
  boundsVersion_ = version_;
  if (released_ && measure_) {
    measure_(boundsCenter_, boundsSize_);
    center = boundsCenter_;
    size = boundsSize_;
    return;
  }
  if (vertices_.empty()) {
    center = size = boundsCenter_ = boundsSize_ = Vector3{};
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (auto& v : vertices_) {
    lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
    hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
  }
  center = boundsCenter_ = (lo + hi) * 0.5f;
  size = boundsSize_ = hi - lo;
}

namespace {

// Collects vertices and triangles; each triangle is turned to face `outward` so the
// primitives never depend on hand-checked winding.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> t;

  uint32_t vertex(Vector3 p, Vector3 normal, Vector2 texcoord) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(texcoord);
    return static_cast<uint32_t>(v.size() - 1);
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    // A negative dot product means the winding faces against the summed vertex normals, so two
    // corners change places.
    Vector3 cross = Vector3::cross(v[b] - v[a], v[c] - v[a]);
    Vector3 outward = n[a] + n[b] + n[c];
    if (Vector3::dot(cross, outward) < 0) std::swap(b, c);
    t.insert(t.end(), {a, b, c});
  }
  // The corners must run in order around the edge, since the split is along a to c.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  std::shared_ptr<Mesh> finish(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->path = name;
    m->setVertices(std::move(v));
    m->setUv(std::move(uv));
    m->setTriangles(std::move(t));
    m->setNormals(std::move(n));  // exact normals: smooth on curved surfaces, flat on faces
    return m;
  }
};

std::shared_ptr<Mesh> box() {
  Builder b;
  const std::array<Vector3, 6> normals = {Vector3{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vector3 n : normals) {
    // Two axes spanning the face.
    Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Vector3 w = Vector3::cross(n, u);
    uint32_t first = 0;
    for (int i = 0; i < 4; ++i) {
      // i = 0 to 3 gives (su, sw) the signs (-,-), (+,-), (+,+), (-,+), walking round the face as
      // quad() expects.
      float su = (i == 1 || i == 2) ? 0.5f : -0.5f, sw = (i >= 2) ? 0.5f : -0.5f;
      uint32_t id = b.vertex(n * 0.5f + u * su + w * sw, n, {su + 0.5f, sw + 0.5f});
      if (i == 0) first = id;
    }
    b.quad(first, first + 1, first + 2, first + 3);
  }
  return b.finish("primitive:Box");
}

std::shared_ptr<Mesh> plane() {
  Builder b;
  const int cells = 10;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x)
      b.vertex({x - cells * 0.5f, 0, z - cells * 0.5f}, {0, 1, 0}, {x / float(cells), z / float(cells)});
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      // Rows hold 11 vertices: for x = 3, z = 2, a is 25 and the corners are 25, 26, 37, 36.
      uint32_t a = z * (cells + 1) + x;
      b.quad(a, a + 1, a + cells + 2, a + cells + 1);
    }
  return b.finish("primitive:Plane");
}

std::shared_ptr<Mesh> quad() {
  Builder b;
  Vector3 n{0, 0, -1};
  uint32_t a = b.vertex({-0.5f, -0.5f, 0}, n, {0, 0});
  b.vertex({0.5f, -0.5f, 0}, n, {1, 0});
  b.vertex({0.5f, 0.5f, 0}, n, {1, 1});
  b.vertex({-0.5f, 0.5f, 0}, n, {0, 1});
  b.quad(a, a + 1, a + 2, a + 3);
  return b.finish("primitive:Quad");
}

// A surface of revolution about y: rings from bottom to top given as (radius, height).
void lathe(Builder& b, const std::vector<Vector2>& profile, const std::vector<Vector3>& profileNormals, int segments) {
  // Rings may follow vertices already in the builder. The profile needs at least two rings and one
  // normal for each.
  uint32_t first = static_cast<uint32_t>(b.v.size());
  for (size_t r = 0; r < profile.size(); ++r)
    for (int s = 0; s <= segments; ++s) {
      // The last vertex repeats the first one's place with u = 1 instead of 0, so the texture
      // closes at the seam: 25 vertices a ring for 24 segments.
      float a = 2 * mathf::Pi * s / segments;
      float c = std::cos(a), sn = std::sin(a);
      Vector3 pn = profileNormals[r];
      b.vertex({profile[r].x * c, profile[r].y, profile[r].x * sn}, Vector3{pn.x * c, pn.y, pn.x * sn}.normalized(),
               {s / float(segments), r / float(profile.size() - 1)});
    }
  for (size_t r = 0; r + 1 < profile.size(); ++r)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = first + static_cast<uint32_t>(r * (segments + 1) + s);
      uint32_t up = a + segments + 1;
      // Degenerate triangles at the poles are skipped.
      if (profile[r].x > 0) b.triangle(a, a + 1, up + 1);
      if (profile[r + 1].x > 0) b.triangle(a, up + 1, up);
    }
}

std::shared_ptr<Mesh> sphere() {
  Builder b;
  std::vector<Vector2> profile;
  std::vector<Vector3> normals;
  const int rings = 16;
  for (int i = 0; i <= rings; ++i) {
    float a = -mathf::Pi / 2 + mathf::Pi * i / rings;
    profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a), 0});
  }
  lathe(b, profile, normals, 24);
  return b.finish("primitive:Sphere");
}

// Has its own rim vertices, so the edge stays sharp against the side's normals. The rim is centre
// + 1 to centre + 1 + segments, its last vertex lying on its first.
void cap(Builder& b, float y, float radius, int segments, float facing) {
  uint32_t centre = b.vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * mathf::Pi * s / segments;
    b.vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, facing, 0},
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) b.triangle(centre, centre + 1 + s, centre + 2 + s);
}

std::shared_ptr<Mesh> cylinder() {
  Builder b;
  lathe(b, {{0.5f, -1}, {0.5f, 1}}, {{1, 0, 0}, {1, 0, 0}}, 24);
  cap(b, 1, 0.5f, 24, 1);
  cap(b, -1, 0.5f, 24, -1);
  return b.finish("primitive:Cylinder");
}

std::shared_ptr<Mesh> capsule() {
  Builder b;
  std::vector<Vector2> profile;
  std::vector<Vector3> normals;
  const int half = 8;
  for (int i = 0; i <= half; ++i) {  // bottom hemisphere
    float a = -mathf::Pi / 2 + (mathf::Pi / 2) * i / half;
    profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a), 0});
  }
  // Starts again at angle 0, now at height 0.5: the band between this ring and the one before it,
  // at -0.5, is the straight side.
  for (int i = 0; i <= half; ++i) {  // top hemisphere
    float a = (mathf::Pi / 2) * i / half;
    profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    normals.push_back({std::cos(a), std::sin(a), 0});
  }
  lathe(b, profile, normals, 24);
  return b.finish("primitive:Capsule");
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveKind kind) {
  // Built together on the first call, in the order of PrimitiveKind, since the kind is the index.
  // Custom is 6, past the end, and gives null.
  static const std::array<std::shared_ptr<const Mesh>, 6> meshes = {box(),    plane(),    quad(),
                                                                    sphere(), cylinder(), capsule()};
  size_t i = static_cast<size_t>(kind);
  return i < meshes.size() ? meshes[i] : nullptr;
}

}  // namespace hw
