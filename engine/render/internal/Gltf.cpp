// glTF 2.0 models through tinygltf (compiled here, reading JSON with RapidJSON's allocator
// that any thread may use: a scene's models are parsed on several; its images are decoded by
// our own stb). See Model.h for what is read and what falls back.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_USE_RAPIDJSON
#define TINYGLTF_USE_RAPIDJSON_CRTALLOCATOR
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE  // pictures next to the file load as shared sprites
#define TINYGLTF_USE_CPP14
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include <sys/stat.h>

#include "core/FileRead.h"
#include "core/Log.h"
#include "core/ReadAhead.h"
#include "engine/render/Model.h"
#include "engine/render/Sprite.h"
#include "engine/render/internal/Images.h"

namespace hw {
namespace {

// Extensions read (any other a file merely uses is ignored; one it requires is refused).
const std::set<std::string> kSupportedExtensions = {"KHR_materials_emissive_strength", "KHR_materials_specular",
                                                    "KHR_materials_unlit"};

// Where an accessor's elements lie in a buffer, checked at load (null bytes: all zeros).
struct Span {
  const unsigned char* bytes = nullptr;
  size_t count = 0, stride = 0;
  int comps = 0, size = 0, type = 0;
  bool normalized = false;

  uint32_t index(size_t i) const {
    const unsigned char* p = bytes + stride * i;
    if (size == 1) return *p;
    if (size == 2) {
      uint16_t u;
      std::memcpy(&u, p, 2);
      return u;
    }
    uint32_t x;
    std::memcpy(&x, p, 4);
    return x;
  }

  // The elements as floats, `n` per element (normalized integers scaled to 0..1).
  std::vector<float> floats(int n) const {
    std::vector<float> out(count * static_cast<size_t>(n), 0.0f);
    if (n == 4)
      for (size_t i = 0; i < count; ++i) out[i * 4 + 3] = 1;  // an RGB colour is opaque
    if (!bytes) return out;
    for (size_t i = 0; i < count; ++i)
      for (int c = 0; c < std::min(comps, n); ++c) {
        const unsigned char* p = bytes + stride * i + static_cast<size_t>(c * size);
        float f = 0;
        switch (type) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT:
            std::memcpy(&f, p, 4);
            break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            f = *p / (normalized ? 255.0f : 1.0f);
            break;
          default: {  // unsigned short, as checked
            uint16_t u;
            std::memcpy(&u, p, 2);
            f = u / (normalized ? 65535.0f : 1.0f);
            break;
          }
        }
        out[i * static_cast<size_t>(n) + static_cast<size_t>(c)] = f;
      }
    return out;
  }
};

using Buffers = std::vector<std::vector<unsigned char>>;

// A model file as parsed, its materials made. Every node drawn from one file ("file#Node")
// is read from one parse.
struct Parsed {
  std::string file, dir;
  tinygltf::Model g;                       // its buffers' bytes moved to `buffers`
  std::shared_ptr<const Buffers> buffers;  // kept by the meshes until they are built
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<Model::Node> nodes;  // every node of its scene, as Model::nodes
};

struct Reader {
  const std::string& file;
  const tinygltf::Model& g;
  const Buffers& buffers;
  std::set<std::string> said;  // fallbacks already reported

  [[noreturn]] void fail(const std::string& problem) const { throw AssetError("model \"" + file + "\": " + problem); }
  void fallback(const std::string& what) {
    if (said.insert(what).second) diagnostic("render: model \"" + file + "\": " + what);
  }

  const tinygltf::Accessor& accessor(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= g.accessors.size()) fail("an accessor index is out of range");
    return g.accessors[static_cast<size_t>(index)];
  }

  // An accessor's buffer view and the bytes it lies in, every index named checked.
  struct Viewed {
    const tinygltf::BufferView& view;
    const std::vector<unsigned char>& bytes;
  };
  Viewed bufferOf(int accessorIndex, const tinygltf::Accessor& a) const {
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= g.bufferViews.size())
      fail("accessor " + std::to_string(accessorIndex) + " names a buffer view that is not in the file");
    const tinygltf::BufferView& view = g.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= buffers.size())
      fail("buffer view " + std::to_string(a.bufferView) + " names a buffer that is not in the file");
    return {view, buffers[static_cast<size_t>(view.buffer)]};
  }

  // An accessor of vectors, checked for everything reading it could meet.
  Span vectors(int index) const {
    const tinygltf::Accessor& a = accessor(index);
    Span s;
    s.count = a.count;
    s.comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    if (s.comps < 1 || s.comps > 4) fail("accessor " + std::to_string(index) + " is not a vector");
    if (a.bufferView < 0) return s;  // all zeros, as the format says
    const auto [v, b] = bufferOf(index, a);
    s.size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (s.size <= 0) fail("accessor " + std::to_string(index) + " has an unknown component type");
    s.stride = v.byteStride ? v.byteStride : static_cast<size_t>(s.size * s.comps);
    size_t start = v.byteOffset + a.byteOffset;
    if (a.count && start + s.stride * (a.count - 1) + static_cast<size_t>(s.size * s.comps) > b.size())
      fail("accessor " + std::to_string(index) + " reads past the end of its buffer");
    if (a.count && a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
      fail("accessor " + std::to_string(index) + " holds a component type models do not use here");
    s.bytes = b.data() + start;
    s.type = a.componentType;
    s.normalized = a.normalized;
    return s;
  }

  // An accessor of indices, each checked against the primitive's vertices.
  Span indices(int index, size_t vertexCount) const {
    const tinygltf::Accessor& a = accessor(index);
    const auto [v, b] = bufferOf(index, a);
    Span s;
    s.count = a.count;
    s.comps = 1;
    s.size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (s.size != 1 && s.size != 2 && s.size != 4) fail("indices must be unsigned integers");
    s.stride = v.byteStride ? v.byteStride : static_cast<size_t>(s.size);
    size_t start = v.byteOffset + a.byteOffset;
    if (a.count && start + s.stride * (a.count - 1) + static_cast<size_t>(s.size) > b.size())
      fail("the indices read past the end of their buffer");
    s.bytes = b.data() + start;
    for (size_t i = 0; i < s.count; ++i)
      if (s.index(i) >= vertexCount) fail("an index points past the vertices of its primitive");
    return s;
  }
};

Matrix4x4 nodeMatrix(const tinygltf::Node& n) {
  Matrix4x4 m = Matrix4x4::identity();
  if (n.matrix.size() == 16) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) m.m[c][r] = static_cast<float>(n.matrix[static_cast<size_t>(c * 4 + r)]);
    return m;
  }
  Vector3 t = n.translation.size() == 3
                  ? Vector3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]))
                  : Vector3{};
  Quaternion q = n.rotation.size() == 4 ? Quaternion(float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]),
                                                     float(n.rotation[3]))
                                        : Quaternion::identity();
  Vector3 s = n.scale.size() == 3 ? Vector3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2])) : Vector3{1, 1, 1};
  return Matrix4x4::trs(t, Quaternion::normalize(q), s);
}

// Display-referred, as the engine's colours are; glTF factors are linear.
float toDisplay(double linear) { return static_cast<float>(std::pow(std::fmax(linear, 0.0), 1.0 / 2.2)); }

struct Built {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<Vector4> tan;
  std::vector<Color> col;
  bool anyTangents = false, anyColors = false;
  std::map<int, std::vector<uint32_t>> byMaterial;  // triangles of each part
};

// Per-triangle tangents along +u, averaged at shared vertices (for normal maps on meshes
// exported without them).
void computeTangents(Built& b, size_t first, const std::vector<uint32_t>& tri) {
  std::vector<Vector3> t(b.v.size() - first), bt(b.v.size() - first);
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    uint32_t i0 = tri[i], i1 = tri[i + 1], i2 = tri[i + 2];
    Vector3 e1 = b.v[i1] - b.v[i0], e2 = b.v[i2] - b.v[i0];
    Vector2 d1 = b.uv[i1] - b.uv[i0], d2 = b.uv[i2] - b.uv[i0];
    float r = d1.x * d2.y - d2.x * d1.y;
    if (std::fabs(r) < 1e-12f) continue;
    r = 1.0f / r;
    Vector3 su = (e1 * d2.y - e2 * d1.y) * r, sv = (e2 * d1.x - e1 * d2.x) * r;
    for (uint32_t k : {i0, i1, i2}) {
      t[k - first] += su;
      bt[k - first] += sv;
    }
  }
  for (size_t k = first; k < b.v.size(); ++k) {
    Vector3 nn = b.n[k], tt = t[k - first];
    tt = tt - nn * Vector3::dot(nn, tt);
    if (tt.sqrMagnitude() < 1e-12f)
      tt = std::fabs(nn.x) < 0.9f ? Vector3::cross(nn, {1, 0, 0}) : Vector3::cross(nn, {0, 1, 0});
    tt = tt.normalized();
    float w = Vector3::dot(Vector3::cross(nn, tt), bt[k - first]) < 0 ? -1.0f : 1.0f;
    b.tan[k] = {tt.x, tt.y, tt.z, w};
  }
}

std::shared_ptr<Model> loadModel(const std::string& fullPathAndNode);

// One primitive of a mesh: checked at load, read when the mesh is first built.
struct Planned {
  Span pos, nor, uv, tan, col, idx;  // an absent attribute has no count; absent indices no size
  Matrix4x4 world;
  int material;
  bool normalMapped;  // its material has a normal map: tangents are made if the file has none
};

// A mesh's lists from its planned primitives, grouped into parts by material.
class MeshBuilder {
 public:
  std::shared_ptr<Mesh> build(const std::vector<Planned>& plan) {
    for (const Planned& p : plan) primitive(p);
    std::vector<uint32_t> all;
    for (auto& [index, tri] : built_.byMaterial) all.insert(all.end(), tri.begin(), tri.end());
    auto mesh = std::make_shared<Mesh>();
    mesh->setVertices(std::move(built_.v));
    mesh->setNormals(std::move(built_.n));
    mesh->setUv(std::move(built_.uv));
    if (built_.anyTangents) mesh->setTangents(std::move(built_.tan));
    if (built_.anyColors) mesh->setColors(std::move(built_.col));
    mesh->setTriangles(std::move(all));
    return mesh;
  }

 private:
  void primitive(const Planned& planned) {
    const Matrix4x4& world = planned.world;
    std::vector<float> pos = planned.pos.floats(3);
    size_t count = planned.pos.count;
    std::vector<float> nor = planned.nor.floats(3), uv = planned.uv.floats(2), tan = planned.tan.floats(4),
                       col = planned.col.floats(4);
    std::vector<uint32_t> tri(planned.idx.size ? planned.idx.count : count);
    for (size_t i = 0; i < tri.size(); ++i) tri[i] = planned.idx.size ? planned.idx.index(i) : static_cast<uint32_t>(i);
    // glTF is right-handed; mirroring x brings it into the engine's left-handed space. The
    // mirror reverses every triangle, so each is turned back to keep its front outside.
    Matrix4x4 inv = world.inverse();
    auto normalTo = [&](Vector3 v) {  // the inverse transpose, then mirrored
      Vector3 w{inv.m[0][0] * v.x + inv.m[0][1] * v.y + inv.m[0][2] * v.z,
                inv.m[1][0] * v.x + inv.m[1][1] * v.y + inv.m[1][2] * v.z,
                inv.m[2][0] * v.x + inv.m[2][1] * v.y + inv.m[2][2] * v.z};
      w = w.sqrMagnitude() > 0 ? w.normalized() : Vector3{0, 1, 0};
      return Vector3{-w.x, w.y, w.z};
    };
    const Matrix4x4& w3 = world;
    float det = w3.m[0][0] * (w3.m[1][1] * w3.m[2][2] - w3.m[2][1] * w3.m[1][2]) -
                w3.m[1][0] * (w3.m[0][1] * w3.m[2][2] - w3.m[2][1] * w3.m[0][2]) +
                w3.m[2][0] * (w3.m[0][1] * w3.m[1][2] - w3.m[1][1] * w3.m[0][2]);
    bool mirrored = det < 0;
    size_t first = built_.v.size();
    for (size_t i = 0; i < count; ++i) {
      Vector3 q = world.multiplyPoint3x4({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
      built_.v.push_back({-q.x, q.y, q.z});
      built_.n.push_back(nor.empty() ? Vector3{} : normalTo({nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]}));
      // glTF's texture origin is the top left, GL's the bottom left.
      built_.uv.push_back(uv.empty() ? Vector2{} : Vector2{uv[i * 2], 1 - uv[i * 2 + 1]});
      Vector4 t{1, 0, 0, 1};
      if (!tan.empty()) {
        Vector3 d = world.multiplyVector({tan[i * 4], tan[i * 4 + 1], tan[i * 4 + 2]});
        d = d.sqrMagnitude() > 0 ? d.normalized() : Vector3{1, 0, 0};
        t = {-d.x, d.y, d.z, -tan[i * 4 + 3] * (mirrored ? -1.0f : 1.0f)};
      }
      built_.tan.push_back(t);
      built_.col.push_back(col.empty() ? Color::white()
                                       : Color{col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]});
    }
    for (auto& i : tri) i += static_cast<uint32_t>(first);
    // ... unless a mirroring node transform already reversed it.
    if (!mirrored)
      for (size_t i = 0; i + 2 < tri.size(); i += 3) std::swap(tri[i + 1], tri[i + 2]);
    if (nor.empty()) {
      // Flat normals from the faces, in the engine's space (clockwise front faces).
      for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        Vector3 a = built_.v[tri[i]], b = built_.v[tri[i + 1]], c = built_.v[tri[i + 2]];
        Vector3 fn = Vector3::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) built_.n[tri[i + static_cast<size_t>(k)]] += fn;
      }
      for (size_t i = first; i < built_.n.size(); ++i)
        built_.n[i] = built_.n[i].sqrMagnitude() > 0 ? built_.n[i].normalized() : Vector3{0, 1, 0};
    }
    if (tan.empty() && planned.normalMapped && !uv.empty()) computeTangents(built_, first, tri);
    built_.anyTangents |= !tan.empty() || (planned.normalMapped && !uv.empty());
    built_.anyColors |= !col.empty();
    auto& part = built_.byMaterial[planned.material];
    part.insert(part.end(), tri.begin(), tri.end());
  }

  Built built_;
};

class Loader {
 public:
  explicit Loader(std::shared_ptr<Parsed> parsed)
      : r_{parsed->file, parsed->g, *parsed->buffers, {}},
        parsed_(parsed),
        g_(parsed->g),
        dir_(parsed->dir),
        materials_(parsed->materials) {}

  // What every load of the file shares: its extensions checked and its materials made.
  void prepare() {
    for (const std::string& e : g_.extensionsRequired)
      if (!kSupportedExtensions.count(e)) r_.fail("it requires the extension " + e + ", which the game cannot draw");
    for (const std::string& e : g_.extensionsUsed)
      if (!kSupportedExtensions.count(e)) r_.fallback("the extension " + e + " is ignored");
    materials_.resize(g_.materials.size());
    for (size_t i = 0; i < g_.materials.size(); ++i) materials_[i] = material(g_.materials[i]);
    for (int root : roots()) place(parsed_->nodes, root, Matrix4x4::identity(), -1, 0);
  }

  // The whole model, or with `only` the named node and its children in the node's own space.
  // Everything the mesh will read is checked here; its lists are made on first use.
  std::shared_ptr<Model> load(const std::string& only) {
    auto model = std::make_shared<Model>();
    model->nodes = parsed_->nodes;
    if (only.empty()) {
      for (int root : roots()) node(root, Matrix4x4::identity(), 0);
      if (!vertexCount_) r_.fail("it holds no triangles");
    } else {
      const Model::Node* picked = model->node(only);
      if (!picked) r_.fail("it has no node \"" + only + "\"");
      int count = 0;
      for (const Model::Node& n : model->nodes) count += n.name == only;
      if (count > 1) r_.fail(std::to_string(count) + " nodes are named \"" + only + "\"");
      // Drawn in the node's own space: its pivot is the drawing object's origin.
      node(picked->index, nodeMatrix(g_.nodes[static_cast<size_t>(picked->index)]).inverse(), 0);
      if (!vertexCount_) r_.fail("node \"" + only + "\" holds no triangles");
    }
    // Parts in material order; a primitive without a material gets the default one.
    auto mesh = std::make_shared<Mesh>();
    std::vector<Mesh::Submesh> parts;
    uint32_t first = 0;
    for (auto& [index, count] : indexCounts_) {
      int slot = static_cast<int>(model->materials.size());
      // Each model its own copy: the file's other nodes share the parse, not the materials.
      model->materials.push_back(index >= 0 ? std::make_shared<Material>(*materials_[static_cast<size_t>(index)])
                                            : std::make_shared<Material>());
      parts.push_back({first, static_cast<uint32_t>(count), slot});
      first += static_cast<uint32_t>(count);
    }
    mesh->path = r_.file;
    mesh->setSubmeshes(std::move(parts));
    // Built from this parse when first drawn or read (a headless run draws none), then read
    // again from the file when a new context needs the lists (they go once uploaded).
    struct Source {
      std::shared_ptr<const Buffers> buffers;  // the plan's spans point into them
      std::vector<Planned> plan;
      std::string again;
    };
    auto source = std::make_shared<Source>(
        Source{parsed_->buffers, std::move(plan_), only.empty() ? r_.file : r_.file + "#" + only});
    mesh->deferLists(
        [source]() -> std::shared_ptr<const Mesh> {
          try {
            if (!source->plan.empty()) {
              auto buffers = std::move(source->buffers);
              auto plan = std::move(source->plan);
              source->plan.clear();
              return MeshBuilder().build(plan);
            }
            std::shared_ptr<const Mesh> again = loadModel(source->again)->mesh;
            again->vertices();  // built here, to be handed over
            return again;
          } catch (const AssetError&) {
            return nullptr;
          }
        },
        false,
        [source](Vector3& center, Vector3& size) {
          // As Mesh::bounds finds them on the built vertices.
          Vector3 lo, hi;
          bool none = true;
          for (const Planned& p : source->plan) {
            std::vector<float> pos = p.pos.floats(3);
            for (size_t i = 0; i < p.pos.count; ++i) {
              Vector3 q = p.world.multiplyPoint3x4({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
              Vector3 v{-q.x, q.y, q.z};
              if (none) lo = hi = v;
              none = false;
              lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
              hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
            }
          }
          center = (lo + hi) * 0.5f;
          size = hi - lo;
        });
    model->mesh = mesh;
    return model;
  }

 private:
  std::vector<int> roots() const {
    int sceneIndex = g_.defaultScene >= 0 ? g_.defaultScene : 0;
    if (static_cast<size_t>(sceneIndex) < g_.scenes.size()) return g_.scenes[static_cast<size_t>(sceneIndex)].nodes;
    std::vector<int> all;
    for (size_t i = 0; i < g_.nodes.size(); ++i) all.push_back(static_cast<int>(i));
    return all;
  }

  std::shared_ptr<Sprite> texture(int textureIndex, bool sRGBData) {
    (void)sRGBData;  // colour maps are display values like every engine colour; data maps are read raw
    if (textureIndex < 0 || static_cast<size_t>(textureIndex) >= g_.textures.size())
      r_.fail("a material names texture " + std::to_string(textureIndex) + ", which is not in the file");
    const tinygltf::Texture& t = g_.textures[static_cast<size_t>(textureIndex)];
    if (t.source < 0 || static_cast<size_t>(t.source) >= g_.images.size())
      r_.fail("texture " + std::to_string(textureIndex) + " has no image");
    if (auto it = sprites_.find(t.source); it != sprites_.end()) return it->second;
    const tinygltf::Image& img = g_.images[static_cast<size_t>(t.source)];
    std::string name = img.uri.empty() ? "image " + std::to_string(t.source) : "\"" + img.uri + "\"";
    bool repeat = true;
    if (t.sampler >= 0 && static_cast<size_t>(t.sampler) < g_.samplers.size())
      repeat = g_.samplers[static_cast<size_t>(t.sampler)].wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
    if (img.image.empty() && !img.uri.empty() && img.uri.rfind("data:", 0) != 0) {
      // A picture beside the file is one sprite for every model and material that names it.
      std::shared_ptr<Sprite> shared;
      try {
        shared = assets::load<Sprite>(pictureAsset(img.uri));
      } catch (const AssetError& e) {
        r_.fail("the texture " + name + " cannot be read (" + e.what() + ")");
      }
      if (repeat) shared->repeat = true;
      sprites_[t.source] = shared;
      return shared;
    }
    if (img.image.empty()) r_.fail("the texture " + name + " cannot be read");
    auto s = std::make_shared<Sprite>();
    size_t bytes = static_cast<size_t>(img.width) * img.height * 4;
    std::shared_ptr<unsigned char[]> px(new unsigned char[bytes]);
    std::memcpy(px.get(), img.image.data(), bytes);
    s->pixels = px;
    s->width = s->imageWidth = img.width;
    s->height = s->imageHeight = img.height;
    s->path = img.uri;
    s->repeat = repeat;
    sprites_[t.source] = s;
    return s;
  }

  // A picture's asset path: under the content folder relative to it (so it is cached once),
  // anywhere else absolute.
  // Those under the content folder are kept per folder, name and content root: the house's
  // models name the same few pictures hundreds of times, and normalising the paths was most
  // of reading their materials.
  std::string pictureAsset(const std::string& uri) const {
    static std::mutex keeping;
    static std::map<std::string, std::string> known;
    std::string root = assets::contentRoot();
    std::string key = root + '\0' + dir_ + '\0' + uri;
    std::lock_guard<std::mutex> lock(keeping);
    if (auto it = known.find(key); it != known.end()) return it->second;
    std::string full = (std::filesystem::path(dir_) / uri).lexically_normal().string();
    root = std::filesystem::path(root).lexically_normal().string();
    if (!root.empty() && root.back() != '/') root += '/';
    if (full.rfind(root, 0) != 0) return std::filesystem::absolute(full).string();  // by the working folder
    std::string asset = full.substr(root.size());
    known.emplace(std::move(key), asset);
    return asset;
  }

  // Every node's name and place in the model, in the engine's space.
  void place(std::vector<Model::Node>& nodes, int index, const Matrix4x4& parent, int parentSlot, int depth) {
    if (index < 0 || static_cast<size_t>(index) >= g_.nodes.size()) r_.fail("a node index is out of range");
    if (depth > 64) r_.fail("its node hierarchy is deeper than 64 or loops");
    const tinygltf::Node& n = g_.nodes[static_cast<size_t>(index)];
    Matrix4x4 world = parent * nodeMatrix(n);
    Vector3 at = world.multiplyPoint3x4({0, 0, 0});
    int slot = static_cast<int>(nodes.size());
    nodes.push_back({n.name, index, parentSlot, {-at.x, at.y, at.z}});
    for (int child : n.children) place(nodes, child, world, slot, depth + 1);
  }

  void texCoordSet(int set, const std::string& material) {
    if (set != 0)
      r_.fallback("material \"" + material + "\" reads texture coordinates " + std::to_string(set) +
                  "; the first set is used");
  }

  // The mean of one channel of a texture (a roughness or metalness map read as one value).
  float meanChannel(int textureIndex, int channel) {
    auto s = texture(textureIndex, false);
    const unsigned char* px = spritePixels(*s);
    if (!px) return 1.0f;  // said, naming the file
    double sum = 0;
    size_t n = static_cast<size_t>(s->imageWidth) * s->imageHeight;
    for (size_t i = 0; i < n; ++i) sum += px[i * 4 + static_cast<size_t>(channel)];
    return n ? static_cast<float>(sum / n / 255.0) : 1.0f;
  }

  std::shared_ptr<Material> material(const tinygltf::Material& gm) {
    auto m = std::make_shared<Material>();
    m->path = r_.file + "#" + gm.name;
    const auto& pbr = gm.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      m->color = {toDisplay(pbr.baseColorFactor[0]), toDisplay(pbr.baseColorFactor[1]),
                  toDisplay(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
    if (pbr.baseColorTexture.index >= 0) {
      m->texture = texture(pbr.baseColorTexture.index, true);
      texCoordSet(pbr.baseColorTexture.texCoord, gm.name);
    }
    float roughness = static_cast<float>(pbr.roughnessFactor), metallic = static_cast<float>(pbr.metallicFactor);
    if (pbr.metallicRoughnessTexture.index >= 0) {
      roughness *= meanChannel(pbr.metallicRoughnessTexture.index, 1);
      metallic *= meanChannel(pbr.metallicRoughnessTexture.index, 2);
    }
    m->roughness = mathf::clamp(roughness, 0.0f, 1.0f);
    // Metals keep little diffuse colour in truth; here they only shine more.
    m->specular = Material::kDefaultSpecular * (1 + 2 * mathf::clamp(metallic, 0.0f, 1.0f));
    if (gm.normalTexture.index >= 0) {
      m->normalMap = texture(gm.normalTexture.index, false);
      m->normalScale = static_cast<float>(gm.normalTexture.scale);
      texCoordSet(gm.normalTexture.texCoord, gm.name);
    }
    if (gm.occlusionTexture.index >= 0) {
      m->occlusionMap = texture(gm.occlusionTexture.index, false);
      m->occlusionStrength = static_cast<float>(gm.occlusionTexture.strength);
      texCoordSet(gm.occlusionTexture.texCoord, gm.name);
    }
    double strength = 1;
    for (auto& [name, value] : gm.extensions) {
      if (name == "KHR_materials_emissive_strength" && value.Has("emissiveStrength"))
        strength = value.Get("emissiveStrength").GetNumberAsDouble();
      if (name == "KHR_materials_specular" && value.Has("specularFactor"))
        m->specular *= static_cast<float>(value.Get("specularFactor").GetNumberAsDouble());
      if (name == "KHR_materials_unlit") m->shader = ShaderKind::Unlit;
    }
    if (gm.emissiveFactor.size() == 3)
      m->emission = {toDisplay(gm.emissiveFactor[0] * strength), toDisplay(gm.emissiveFactor[1] * strength),
                     toDisplay(gm.emissiveFactor[2] * strength), 1};
    if (gm.emissiveTexture.index >= 0) {
      m->emissionMap = texture(gm.emissiveTexture.index, true);
      texCoordSet(gm.emissiveTexture.texCoord, gm.name);
    }
    if (gm.alphaMode == "BLEND") m->seeThrough = true;
    if (gm.alphaMode == "MASK") r_.fallback("material \"" + gm.name + "\" cuts out by alpha; it is drawn opaque");
    m->doubleSided = gm.doubleSided;
    return m;
  }

  void node(int index, const Matrix4x4& parent, int depth) {
    if (index < 0 || static_cast<size_t>(index) >= g_.nodes.size()) r_.fail("a node index is out of range");
    if (depth > 64) r_.fail("its node hierarchy is deeper than 64 or loops");
    const tinygltf::Node& n = g_.nodes[static_cast<size_t>(index)];
    Matrix4x4 world = parent * nodeMatrix(n);
    if (n.skin >= 0) r_.fallback("skins are not animated; node \"" + n.name + "\" is drawn in its rest pose");
    if (n.mesh >= 0) {
      if (static_cast<size_t>(n.mesh) >= g_.meshes.size()) r_.fail("node \"" + n.name + "\" names a missing mesh");
      for (const tinygltf::Primitive& p : g_.meshes[static_cast<size_t>(n.mesh)].primitives) primitive(p, world);
    }
    for (int child : n.children) node(child, world, depth + 1);
  }

  // What building the primitive would refuse, refused now; it joins the plan.
  void primitive(const tinygltf::Primitive& p, const Matrix4x4& world) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) r_.fail("a primitive is not made of triangles");
    if (!p.targets.empty()) r_.fallback("morph targets are not animated; meshes are drawn in their rest shape");
    auto attr = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    int posIndex = attr("POSITION");
    if (posIndex < 0) r_.fail("a primitive has no positions");
    Planned planned;
    planned.pos = r_.vectors(posIndex);
    size_t count = planned.pos.count;
    for (auto [name, span] : {std::pair{"NORMAL", &planned.nor}, std::pair{"TEXCOORD_0", &planned.uv},
                              std::pair{"TANGENT", &planned.tan}, std::pair{"COLOR_0", &planned.col}})
      if (int index = attr(name); index >= 0) {
        *span = r_.vectors(index);
        if (span->count && span->count != count) r_.fail("a primitive's attributes differ in length");
      }
    if (p.indices >= 0) planned.idx = r_.indices(p.indices, count);
    size_t indexCount = p.indices >= 0 ? planned.idx.count : count;
    if (indexCount % 3) r_.fail("a primitive's index count is not a multiple of three");
    const Material* mat = p.material >= 0 && static_cast<size_t>(p.material) < materials_.size()
                              ? materials_[static_cast<size_t>(p.material)].get()
                              : nullptr;
    if (p.material >= 0 && !mat) r_.fail("a primitive names a missing material");
    planned.world = world;
    planned.material = p.material;
    planned.normalMapped = mat && mat->normalMap;
    plan_.push_back(planned);
    vertexCount_ += count;
    indexCounts_[p.material] += indexCount;
  }

  Reader r_;
  std::shared_ptr<Parsed> parsed_;
  const tinygltf::Model& g_;
  const std::string& dir_;
  std::vector<std::shared_ptr<Material>>& materials_;
  std::map<int, std::shared_ptr<Sprite>> sprites_;
  std::vector<Planned> plan_;
  size_t vertexCount_ = 0;
  std::map<int, size_t> indexCounts_;  // by material, the parts to be
};

bool decode(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
            const unsigned char* bytes, int size, void*) {
  int w = 0, h = 0;
  std::string error;
  unsigned char* px = images::decodeImage(bytes, size, w, h, error);
  if (!px) {
    if (err) *err += "image " + std::to_string(index) + " cannot be decoded: " + error + "\n";
    return false;
  }
  image->width = w;
  image->height = h;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image.assign(px, px + static_cast<size_t>(w) * h * 4);
  images::freeImage(px);
  return true;
}

// Files a model names (external buffers) are read bounded like the model itself.
bool readWhole(std::vector<unsigned char>* out, std::string* err, const std::string& path, void*) {
  try {
    FileBytes bytes = readBoundedBytes(path, file_limits::model, "model file");
    out->assign(bytes.data.get(), bytes.data.get() + bytes.size);
    return true;
  } catch (const FileReadError& e) {
    if (err) *err += std::string(e.what()) + "\n";
    return false;
  }
}
bool exists(const std::string& path, void*) { return fileExists(path); }
std::string expand(const std::string& path, void*) { return path; }

// The file read and parsed, its materials not yet made: what may run on any thread.
std::shared_ptr<Parsed> readAndParse(const std::string& fullPath) {
  FileBytes bytes;
  try {
    bytes = readBoundedBytes(fullPath, file_limits::model, "model file");
  } catch (const FileReadError& e) {
    throw AssetError("model \"" + fullPath + "\" cannot be read: " + e.what());
  }
  if (bytes.size > 0xffffffffu) throw AssetError("model \"" + fullPath + "\" is too large");
  tinygltf::TinyGLTF parser;
  parser.SetImageLoader(decode, nullptr);
  parser.SetFsCallbacks({exists, expand, readWhole, nullptr, nullptr});
  auto parsed = std::make_shared<Parsed>();
  parsed->file = fullPath;
  parsed->dir = std::filesystem::path(fullPath).parent_path().string();
  tinygltf::Model& g = parsed->g;
  std::string err, warn;
  bool binary = std::filesystem::path(fullPath).extension() == ".glb";
  auto length = static_cast<unsigned>(bytes.size);
  bool ok = binary ? parser.LoadBinaryFromMemory(
                         &g, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data.get()), length, parsed->dir)
                   : parser.LoadASCIIFromString(&g, &err, &warn, bytes.data.get(), length, parsed->dir);
  while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
  if (!ok) throw AssetError("model \"" + fullPath + "\" is not a valid glTF file: " + (err.empty() ? warn : err));
  auto buffers = std::make_shared<Buffers>();
  for (tinygltf::Buffer& b : g.buffers) buffers->push_back(std::move(b.data));
  parsed->buffers = std::move(buffers);
  return parsed;
}

// The file parsed (on a worker while the scene is built, if it was read ahead) and its
// materials made here.
std::shared_ptr<Parsed> parse(const std::string& fullPath) {
  std::shared_ptr<Parsed> parsed = assets::takeReadAhead<Parsed>(fullPath);
  if (!parsed) parsed = readAndParse(fullPath);
  Loader(parsed).prepare();
  return parsed;
}

// The nodes of a file are asked one after another (the house's shell is a file per storey, a
// node per room), and again in draw order when a new GL context needs their lists, so the last
// few files parsed for a node are kept while they stay unchanged on disk.
std::shared_ptr<Parsed> parseForNode(const std::string& fullPath) {
  struct stat st {};
  bool known = ::stat(fullPath.c_str(), &st) == 0;
  using Stamp = std::tuple<dev_t, ino_t, off_t, time_t, long, time_t, long>;
  Stamp stamp{st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
              st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
  struct Kept {
    Stamp stamp;
    std::shared_ptr<Parsed> parsed;
  };
  constexpr size_t kKept = 8;
  static std::mutex keeping;
  static std::vector<Kept> kept;  // the most recently asked last
  {
    std::lock_guard<std::mutex> lock(keeping);
    for (size_t i = 0; known && i < kept.size(); ++i)
      if (kept[i].parsed->file == fullPath && kept[i].stamp == stamp) {
        std::shared_ptr<Parsed> found = kept[i].parsed;
        if (i + 1 != kept.size())
          std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      kept.end());
        return found;
      }
  }
  std::shared_ptr<Parsed> parsed = parse(fullPath);
  std::lock_guard<std::mutex> lock(keeping);
  if (known) {
    std::erase_if(kept, [&](const Kept& k) { return k.parsed->file == fullPath; });
    if (kept.size() == kKept) kept.erase(kept.begin());
    kept.push_back({stamp, parsed});
  }
  return parsed;
}

// "models/door.glb" is the whole model; "models/door.glb#Leaf" the node Leaf alone.
std::shared_ptr<Model> loadModel(const std::string& fullPathAndNode) {
  size_t hash = fullPathAndNode.rfind('#');
  std::string fullPath = fullPathAndNode.substr(0, hash);
  std::string only = hash == std::string::npos ? "" : fullPathAndNode.substr(hash + 1);
  if (hash != std::string::npos && only.empty()) throw AssetError("model \"" + fullPathAndNode + "\" names no node");
  if (!fileExists(fullPath)) throw AssetError("model \"" + fullPath + "\" does not exist");
  return Loader(only.empty() ? parse(fullPath) : parseForNode(fullPath)).load(only);
}

[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<Model>(loadModel);
  for (const char* extension : {".glb", ".gltf"})
    assets::registerReadAhead(extension, typeid(Model), [](const std::string& fullPath) -> std::shared_ptr<void> {
      return readAndParse(fullPath);
    });
  return true;
}();

}  // namespace
}  // namespace hw
