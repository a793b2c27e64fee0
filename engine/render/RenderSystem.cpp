#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/internal/CanvasRenderer.h"
#include "engine/render/internal/Gl.h"
#include "engine/render/internal/RenderTargetImpl.h"
#include "engine/render/internal/Shaders.h"

namespace hw {

namespace {

Vector3 linear(Color c) {
  return {std::pow(std::fmax(c.r, 0.f), 2.2f), std::pow(std::fmax(c.g, 0.f), 2.2f),
          std::pow(std::fmax(c.b, 0.f), 2.2f)};
}

struct FrameLight {
  Vector4 pos, color, spot;
  Vector3 position;
  float range;
  bool directional;
  bool zoned;              // lights only what overlaps its zone
  Vector3 zoneLo, zoneHi;  // the zone's corners in the world
};

struct Plane {
  float a, b, c, d;
};

struct Frustum {
  Plane planes[6];
  explicit Frustum(const Matrix4x4& vp) {
    auto row = [&](int r) { return Plane{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
    Plane r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Plane x, Plane y, float s) {
      return Plane{x.a + s * y.a, x.b + s * y.b, x.c + s * y.c, x.d + s * y.d};
    };
    planes[0] = add(r3, r0, 1);
    planes[1] = add(r3, r0, -1);
    planes[2] = add(r3, r1, 1);
    planes[3] = add(r3, r1, -1);
    planes[4] = add(r3, r2, 1);
    planes[5] = add(r3, r2, -1);
  }
  // The axis-aligned box lies wholly inside.
  bool holds(Vector3 lo, Vector3 hi) const {
    Vector3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
    for (const Plane& p : planes)
      if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < std::fabs(p.a) * e.x + std::fabs(p.b) * e.y + std::fabs(p.c) * e.z)
        return false;
    return true;
  }
  bool sees(Vector3 c, float radius) const {
    for (const Plane& p : planes) {
      float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
      if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -radius * len) return false;
    }
    return true;
  }
};

// What one part of a mesh renderer draws with this frame.
struct Surface {
  const Material* material;  // null for a renderer's own colour and texture
  ShaderKind shader;
  Color color;
  Color emission;
  Sprite* texture;
  bool seeThrough;
};

Surface surfaceOf(const MeshRenderer& m, int part = -1) {
  const Material* mat = m.material.get();
  if (!mat && m.model && part >= 0 && static_cast<size_t>(part) < m.model->materials.size())
    mat = m.model->materials[static_cast<size_t>(part)].get();
  if (mat)
    return {mat, mat->shader, mat->color, mat->emission, mat->texture.get(), mat->seeThrough || mat->color.a < 0.999f};
  return {nullptr,           m.unlit ? ShaderKind::Unlit : ShaderKind::Standard, m.color, m.emission, m.texture.get(),
          m.color.a < 0.999f};
}

// The parts of a mesh: its submeshes, or the whole of it as one.
template <class F>
void forEachPart(const Mesh& mesh, const Mesh::GpuCache& gpu, F&& f) {
  if (mesh.submeshes().empty()) {
    f(-1, 0u, static_cast<uint32_t>(gpu.indexCount));
    return;
  }
  for (const Mesh::Submesh& sm : mesh.submeshes()) {
    uint32_t end = std::min<uint32_t>(sm.firstIndex + sm.indexCount, static_cast<uint32_t>(gpu.indexCount));
    if (sm.firstIndex < end) f(sm.material, sm.firstIndex, end - sm.firstIndex);
  }
}

// The Blinn exponent of a roughness and the strength that keeps a highlight's energy about
// the same as it broadens (equal to `specular` at the default roughness).
void highlightOf(float roughness, float specular, float& shininess, float& strength) {
  float r = mathf::clamp(roughness, 0.02f, 1.0f);
  shininess = mathf::clamp(2.0f / (r * r * r * r) - 2.0f, 1.0f, 512.0f);
  strength = specular * (shininess + 8.0f) / (48.0f + 8.0f);
}

void normalMatrix(const Matrix4x4& model, float out[9]) {
  Matrix4x4 inv = model.inverse();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.m[r][c];
}

float determinant3(const Matrix4x4& m) {
  return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
         m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
         m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

// A bounding sphere of the mesh placed by `model`, for culling and choosing lights.
void worldBounds(const Mesh& mesh, const Matrix4x4& model, Vector3& centre, float& radius) {
  Vector3 c, size;
  mesh.bounds(c, size);
  centre = model.multiplyPoint3x4(c);
  float sx = Vector3(model.m[0][0], model.m[0][1], model.m[0][2]).magnitude();
  float sy = Vector3(model.m[1][0], model.m[1][1], model.m[1][2]).magnitude();
  float sz = Vector3(model.m[2][0], model.m[2][1], model.m[2][2]).magnitude();
  radius = 0.5f * Vector3(size.x * sx, size.y * sy, size.z * sz).magnitude();
}

FrameLight frameLightOf(Light& l) {
  const Placement& p = l.placement();
  Vector3 col = linear(l.color) * l.intensity;
  FrameLight f{};
  f.position = p.position();
  f.range = std::fmax(l.range, 1e-3f);
  f.directional = l.type == LightType::Directional;
  f.color = {col.x, col.y, col.z, f.range};
  // The shader works every kind out with the one formula (see kSurfaceFragment): a
  // directional light is a direction (w 0) with no falloff (an endless range), and a light
  // that is not a spot has a cone wider than all round (cosine -2).
  f.spot = {0, 0, 0, -2};
  Vector3 fwd = p.forward();
  if (f.directional) {
    f.pos = {-fwd.x, -fwd.y, -fwd.z, 0};
    f.color.w = 1e30f;
  } else {
    f.pos = {f.position.x, f.position.y, f.position.z, 1};
    float half = mathf::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * mathf::Deg2Rad;
    if (l.type == LightType::Spot) f.spot = {fwd.x, fwd.y, fwd.z, std::cos(half)};
  }
  f.zoned = l.hasZone();
  if (f.zoned) {
    f.zoneLo = l.zoneCenter - l.zoneSize * 0.5f;
    f.zoneHi = l.zoneCenter + l.zoneSize * 0.5f;
  }
  return f;
}

// A placed mesh's bounds as lights see them: its local box carried into the world (centre
// and the three half-edge vectors). A light reaches it when it is within range of the box;
// the bounding sphere of a long wall would take in every lamp of the next rooms.
struct WorldBox {
  Vector3 centre;
  Vector3 half[3];
  float radius;
  bool box;  // the half-edges are at right angles (else only the sphere is used)
};

// The local box at `c` of `size` placed by `model`.
WorldBox worldBox(Vector3 c, Vector3 size, const Matrix4x4& model) {
  WorldBox b{};
  b.centre = model.multiplyPoint3x4(c);
  const float sides[3] = {size.x, size.y, size.z};
  Vector3 diagonal;
  for (int k = 0; k < 3; ++k) {
    b.half[k] = Vector3(model.m[k][0], model.m[k][1], model.m[k][2]) * (0.5f * sides[k]);
    diagonal = diagonal + Vector3(std::fabs(b.half[k].x), std::fabs(b.half[k].y), std::fabs(b.half[k].z));
  }
  b.radius = diagonal.magnitude();
  auto square = [](Vector3 v) { return Vector3::dot(v, v); };
  b.box = true;
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      float d = Vector3::dot(b.half[i], b.half[j]);
      if (d * d > 1e-6f * square(b.half[i]) * square(b.half[j])) b.box = false;
    }
  return b;
}

WorldBox worldBox(const Mesh& mesh, const Matrix4x4& model) {
  Vector3 c, size;
  mesh.bounds(c, size);
  WorldBox b = worldBox(c, size, model);
  worldBounds(mesh, model, b.centre, b.radius);
  return b;
}

WorldBox pointBox(Vector3 at) { return WorldBox{at, {}, 0, false}; }

float distanceTo(const WorldBox& b, Vector3 p) {
  Vector3 d = p - b.centre;
  if (!b.box) return std::fmax(0.0f, d.magnitude() - b.radius);
  float out = 0;
  for (const Vector3& h : b.half) {
    float len2 = Vector3::dot(h, h);
    if (len2 <= 0) continue;
    float len = std::sqrt(len2);
    float along = std::fabs(Vector3::dot(d, h)) / len - len;
    if (along > 0) out += along * along;
  }
  return std::sqrt(out);
}

// The sphere reaches into the box (or touches it).
bool sphereTouchesBox(Vector3 centre, float radius, Vector3 lo, Vector3 hi) {
  const Vector3 nearest(mathf::clamp(centre.x, lo.x, hi.x), mathf::clamp(centre.y, lo.y, hi.y),
                        mathf::clamp(centre.z, lo.z, hi.z));
  return (nearest - centre).magnitude() <= radius;
}

// The light's zone holds the point (Light::zoneHolds, on the frame's copy of the light).
bool zoneHolds(const FrameLight& f, Vector3 p) {
  return !f.zoned || (p.x >= f.zoneLo.x && p.x <= f.zoneHi.x && p.y >= f.zoneLo.y && p.y <= f.zoneHi.y &&
                      p.z >= f.zoneLo.z && p.z <= f.zoneHi.z);
}

// The shader's fall-off (Shaders.cpp): what a light of unit colour gives at `x` of its range.
float falloff(float x) {
  float window = mathf::clamp(1 - x * x * x * x, 0.0f, 1.0f);
  return window * window / (1 + 25 * x * x);
}

float luminance(const Vector4& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// The frame lights that reach a box, at most `maxLights`, those that give it the most light
// (at its nearest point) first; directional lights reach everything and come before the
// rest. A light with a zone reaches only boxes whose centre it holds. Writes their indices
// to `chosen` and returns how many.
int chooseLights(const std::vector<FrameLight>& lights, const WorldBox& at, int maxLights,
                 int chosen[kMaxObjectLights]) {
  float score[kMaxObjectLights];
  int count = 0;
  for (size_t i = 0; i < lights.size(); ++i) {
    const FrameLight& f = lights[i];
    if (!zoneHolds(f, at.centre)) continue;
    float sc = -1e30f;
    if (!f.directional) {
      float d = distanceTo(at, f.position);
      if (d >= f.range) continue;
      sc = -luminance(f.color) * falloff(d / f.range);
    }
    int slot = count < maxLights ? count++ : maxLights;
    if (slot == maxLights) {
      if (sc >= score[maxLights - 1]) continue;
      slot = maxLights - 1;
    }
    while (slot > 0 && score[slot - 1] > sc) {
      score[slot] = score[slot - 1];
      chosen[slot] = chosen[slot - 1];
      --slot;
    }
    score[slot] = sc;
    chosen[slot] = static_cast<int>(i);
  }
  return count;
}

// What every surface program shares for one camera: the view, the eye and the fog.
void setViewUniforms(const Program& p, const Matrix4x4& viewProj, Vector3 eye, const RenderSettings& rs) {
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.data());
  glUniform3f(p.cameraPos, eye.x, eye.y, eye.z);
  Vector3 fog = linear(rs.fogColor);
  glUniform3f(p.fogColor, fog.x, fog.y, fog.z);
  // The fog factor's terms: linear, clamp(distance * x + y); exponential, exp2(distance * x);
  // squared, exp2(squared distance * x).
  constexpr float log2e = 1.44269504f;
  float x = 0, y = 0;
  if (rs.fogMode == FogMode::Linear) {
    float span = std::fmax(rs.fogEndDistance - rs.fogStartDistance, 1e-4f);
    x = -1 / span;
    y = rs.fogEndDistance / span;
  } else if (rs.fogMode == FogMode::Exponential) {
    x = -rs.fogDensity * log2e;
  } else {
    x = -rs.fogDensity * rs.fogDensity * log2e;
  }
  glUniform2f(p.fogParams, x, y);
  glUniform4f(p.uvRect, 0, 0, 1, 1);
}

// The surface variant's fog bit for the scene's fog (none when it is off).
unsigned fogFeature(const RenderSettings& rs) {
  if (!rs.fog) return 0;
  switch (rs.fogMode) {
    case FogMode::Linear:
      return kFogLinear;
    case FogMode::Exponential:
      return kFogExp;
    case FogMode::ExponentialSquared:
      return kFogExp2;
  }
  return 0;
}

// The shadow map's cube faces, in GL's order (+x, -x, +y, -y, +z, -z): the face's major
// axis and the axes of its s and t coordinates, as the cube sampler reads them. A face's
// matrix maps a world point to clip space so that x/w and y/w are those coordinates and the
// depth is the usual perspective one along the major axis, so the picture needs no
// handedness of its own.
struct CubeFace {
  Vector3 major, s, t;
};
const CubeFace kCubeFaces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
                                {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}};

Matrix4x4 cubeFaceMatrix(const CubeFace& f, Vector3 light, float nearPlane, float farPlane) {
  float a = (farPlane + nearPlane) / (farPlane - nearPlane), b = -2 * farPlane * nearPlane / (farPlane - nearPlane);
  Matrix4x4 m;
  const Vector3 rows[3] = {f.s, f.t, f.major};
  for (int r = 0; r < 3; ++r) {
    Vector3 v = rows[r];
    m.m[0][r] = v.x;
    m.m[1][r] = v.y;
    m.m[2][r] = v.z;
    m.m[3][r] = -Vector3::dot(v, light);
  }
  // z = a * major + b, w = major
  for (int c = 0; c < 4; ++c) {
    m.m[c][3] = m.m[c][2];
    m.m[c][2] = a * m.m[c][2] + (c == 3 ? b : 0);
  }
  return m;
}

struct ShadowCaster {
  const Mesh::GpuCache* gpu;
  uint64_t version;
  Matrix4x4 model;
  Vector3 centre;
  float radius;
};

// How many of a scene texture's largest levels are left out at a quality level. Drawn at half
// or 0.7 of the screen's size, or in a picture under 800 pixels high, a surface is seldom near
// enough for a 512 texture's largest level to be sampled (the house's views change by a few
// steps of 255 in a few percent of their pixels); the rest of the chain is a quarter of the
// memory.
int droppedTextureLevels(int quality, int pictureHeight) { return quality <= 1 || pictureHeight < 800 ? 1 : 0; }

// The bounding radius from which a mesh's depth is drawn before the lit pass.
constexpr float kOccluderRadius = 1.0f;

// Occlusion: a camera that moved further than this, or turned further, in one frame starts
// over (everything drawn and asked again), so what the boxes said of the last picture is
// never used for a different one.
constexpr float kOcclusionCut = 0.5f;
constexpr float kOcclusionTurnCos = 0.9659f;  // 15 degrees
// A box seen to show is drawn without asking again for this many frames more.
constexpr uint64_t kOcclusionTrust = 3;
// How much larger than its contents a box is asked (the flat box of a wall piece lies on
// the wall itself).
constexpr float kOcclusionMargin = 0.05f;
// At most this many boxes hidden last frame share one query.
constexpr size_t kOcclusionGroup = 16;
// A software renderer bins every draw into the screen tiles it touches and rasterizes them
// only when flushed, so a frame handed over whole is held whole in memory (about 670 bytes a
// triangle, and a query is a command in every tile): the first frame in a new place, which
// knows nothing hidden yet, drew 56,000 triangles and 1,100 boxes in the Corridor. The work
// goes to it in pieces of at most this much, one piece rasterized while the next is binned.
constexpr long kPieceTriangles = 2048;
constexpr int kPieceDraws = 32;

// A camera's rectangle in whole pixels, at least one wide and high.
struct PixelBox {
  int x, y, w, h;
};

PixelBox pixelBoxOf(Camera& camera) {
  Vector4 pr = camera.pixelRect();
  return {static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(pr.y)),
          std::max(1, static_cast<int>(std::lround(pr.z))), std::max(1, static_cast<int>(std::lround(pr.w)))};
}

bool hasBehaviours(Camera& camera) {
  for (auto& comp : camera.object().components())
    if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->isActiveAndEnabled()) return true;
  return false;
}

}  // namespace

struct RenderSystem::Impl {
  bool graphics = false;
  size_t warmed = 0;  // programs built ahead (warmUpStep)
  ShaderLibrary shaders;
  CanvasRenderer canvas;
  GLuint quadVao = 0, quadVbo = 0;
  RenderTarget passSource, passDestination, screenTarget;
  RenderTarget* picture = &passSource;  // the camera's finished off-screen picture
  // The shadow map: a depth cube of the frame's shadow-casting light.
  GLuint shadowCube = 0, shadowFbo = 0;
  int shadowSize = 0;
  uint64_t shadowGeneration = 0;
  int shadowLight = -1;  // its index among the frame lights, or -1
  float shadowNear = 0.05f, shadowFar = 1;
  std::vector<FrameLight> frameLights;
  std::vector<Vector4> lightPos, lightColor, lightSpot;
  struct SpriteAtDepth {
    float depth;
    SpriteRenderer* sprite;
  };
  std::vector<SpriteAtDepth> sprites;
  std::vector<Behaviour*> scratch;
  std::vector<ShadowCaster> casters;
  // What the cube was last drawn from (light, size, each caster's mesh and placement).
  std::vector<uint32_t> shadowKey, shadowKeyScratch;
  std::vector<float> shadowPlaced, shadowPlacedScratch;
  bool shadowDrawn = false;
  // Occlusion, per camera: each renderer and piece of a large mesh in view has its box drawn
  // after the opaque pass in an occlusion query, and what the query says is used the frame
  // after: a box no pixel of which passed the depth test is left out, and asked again every
  // frame until it shows.
  struct BoxQuery {
    GLuint query = 0;
    GLuint answer = 0;     // the query it was last asked in: its own, or its group's
    GLuint vao = 0;        // of the mesh the box was asked for
    uint64_t asked = 0;    // the frame it was last asked in
    uint64_t trusted = 0;  // drawn without asking up to this frame
    uint64_t touched = 0;  // the frame it was last in view
    bool whole = false;    // wholly in view when asked (else only what was in view was asked)
    bool grouped = false;  // asked with its neighbours: a group that showed says nothing of each
  };
  struct CameraOcclusion {
    uint64_t frame = 0;  // the frame the camera was last drawn in
    Vector3 eye, forward;
    float projX = 0, projY = 0;
    int width = 0, height = 0;
    Matrix4x4 viewProj;
    bool coherent = false;  // this frame follows on from that one
    bool still = false;     // and looks the same way from the same place
    std::unordered_map<uint64_t, BoxQuery> boxes;
  };
  std::unordered_map<uint64_t, CameraOcclusion> occlusion;
  uint64_t occlusionGeneration = 0;
  uint64_t frame = 0;
  struct BoxTest {
    BoxQuery* query;
    Vector3 lo, hi;
    bool whole;
    bool hidden;  // when last asked: may share a query with its hidden neighbours
  };
  std::vector<BoxTest> boxTests;
  std::vector<float> boxVertices;
  std::vector<uint8_t> shown;  // per piece of the frame's large meshes: in view and not hidden
  GLuint boxVao = 0, boxVbo = 0;
  // What went to a software renderer since its last piece was flushed (see kPieceTriangles),
  // and the fence of that piece.
  long binnedTriangles = 0;
  int binnedDraws = 0;
  GLsync piece = nullptr;
  uint64_t pieceGeneration = 0;

  // Counts work handed to GL; past a piece's worth, waits for the piece before (flushing
  // alone would only queue one binned scene after another) and flushes this one.
  void binned(int draws, long triangles) {
    if (!gl::softwareRasterizer()) return;
    binnedDraws += draws;
    binnedTriangles += triangles;
    if (binnedDraws < kPieceDraws && binnedTriangles < kPieceTriangles) return;
    binnedDraws = 0;
    binnedTriangles = 0;
    if (piece && gl::current(pieceGeneration)) {
      glClientWaitSync(piece, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
      glDeleteSync(piece);
    }
    piece = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    pieceGeneration = gl::generation();
    glFlush();
  }

  void makeQuad() {
    // Full-screen quad: position (clip space), uv, colour — the screen shaders' layout.
    const float v[] = {-1, -1, 0, 0, 1, 1, 1, 1, 1, -1, 1, 0, 1, 1, 1, 1, 1,  1, 1, 1, 1, 1, 1, 1,
                       -1, -1, 0, 0, 1, 1, 1, 1, 1, 1,  1, 1, 1, 1, 1, 1, -1, 1, 0, 1, 1, 1, 1, 1};
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVbo);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    gl::setFlatVertexLayout(stride);
    glBindVertexArray(0);
  }

  void release() {
    shaders.release();
    canvas.releaseGpu();
    if (gl::alive() && quadVao) {
      glDeleteVertexArrays(1, &quadVao);
      glDeleteBuffers(1, &quadVbo);
    }
    quadVao = quadVbo = 0;
    passSource.impl().release();
    passDestination.impl().release();
    releaseShadows();
    releaseOcclusion();
    if (piece && gl::current(pieceGeneration)) glDeleteSync(piece);
    piece = nullptr;
    binnedDraws = 0;
    binnedTriangles = 0;
  }

  void releaseOcclusion() {
    if (gl::current(occlusionGeneration)) {
      for (auto& [serial, cam] : occlusion)
        for (auto& [key, box] : cam.boxes)
          if (box.query) glDeleteQueries(1, &box.query);
      if (boxVao) glDeleteVertexArrays(1, &boxVao);
      if (boxVbo) glDeleteBuffers(1, &boxVbo);
    }
    occlusion.clear();
    boxVao = boxVbo = 0;
    occlusionGeneration = gl::generation();
  }

  // Boxes of renderers gone or long out of view give their queries back.
  void forgetOldBoxes() {
    if (frame % 64 != 0) return;
    for (auto cam = occlusion.begin(); cam != occlusion.end();) {
      std::erase_if(cam->second.boxes, [&](auto& entry) {
        if (entry.second.touched + 120 > frame) return false;
        if (entry.second.query) glDeleteQueries(1, &entry.second.query);
        return true;
      });
      if (cam->second.frame + 120 <= frame && cam->second.boxes.empty())
        cam = occlusion.erase(cam);
      else
        ++cam;
    }
  }

  void releaseShadows() {
    if (gl::current(shadowGeneration)) {
      glDeleteTextures(1, &shadowCube);
      glDeleteFramebuffers(1, &shadowFbo);
    }
    shadowCube = shadowFbo = 0;
    shadowSize = 0;
    shadowDrawn = false;
  }

  // The depth cube at this size, made or remade in the current context.
  void prepareShadows(int size) {
    if (shadowCube && gl::current(shadowGeneration) && shadowSize == size) return;
    releaseShadows();
    shadowGeneration = gl::generation();
    shadowSize = size;
    glGenTextures(1, &shadowCube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, shadowCube);
    // 16 bits, half the memory of 24 (stored in 32): even at 14 m from the lamp a step of depth
    // is a quarter of the margin the surfaces' test leaves (1.5 % and 2 cm).
    for (int f = 0; f < 6; ++f)
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_SHORT, nullptr);
    // Compared in the sampler, with its four nearest texels blended (soft edges for free).
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
  }

  // The quad covers the whole destination, so nothing needs clearing first; what cannot be
  // drawn leaves it black. `nearest` reads the source's nearest texel (a copy at a whole
  // multiple of its size, where filtering only blurs the doubled pixels) instead of four.
  void blit(RenderTarget& src, RenderTarget& dst, Material* material, bool nearest = false) {
    dst.impl().written = true;
    if (!graphics) return;
    const Program* p = src.impl().screen || !src.impl().color               ? nullptr
                       : material && material->shader == ShaderKind::Glitch ? shaders.get(ProgramKind::Glitch, material)
                                                                            : shaders.get(ProgramKind::Copy);
    if (dst.impl().pending) {
      // The destination is made only when a pass draws into it: a behaviour without an image
      // pass leaves no picture of the screen's size behind.
      dst.impl().pending = false;
      RenderTargetAccess::prepareOffscreen(dst, dst.width(), dst.height(), true, dst.impl().depth);
    }
    RenderTargetAccess::bind(dst);
    glEnable(GL_SCISSOR_TEST);
    if (!p) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(p->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.impl().color);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glUniform1i(p->tex, 0);
    p->applyMaterial(material);
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
  }
};

// One camera as its scene passes see it, and the GL state they hand on from draw to draw.
struct RenderSystem::CameraView {
  Impl& im;
  Stats& stats;
  Camera& camera;
  const RenderSettings& settings;
  int width, height;  // of the picture drawn: the camera's rectangle at the resolution scale
  float scale;
  bool offscreen;  // drawn into the image passes' source picture, not straight onto the screen
  Matrix4x4 viewProj;
  Frustum frustum;
  Vector3 eye, forward;
  LayerMask mask;
  int maxLights;
  int quality;
  uint64_t stamp;                  // this view's number, for the programs' view uniforms
  const Program* bound = nullptr;  // the program in use, once a draw has chosen one
  GLenum frontFace = GL_CW;
  bool culling = true;
  Impl::CameraOcclusion* occlusion = nullptr;  // none: every box in view is drawn
  float nearReach = 0;                         // the farthest point of the near plane from the eye

  float depthOf(Vector3 p) const { return Vector3::dot(p - eye, forward); }

  // Whether the box (`key`'s, of the mesh at `vao`) was hidden when asked last frame; queues
  // it to be asked this frame unless it showed a moment ago. A box the near plane may cut is
  // never asked: part of it would be clipped away.
  bool hidden(uint64_t key, GLuint vao, const WorldBox& b) {
    if (!occlusion) return false;
    Impl::BoxQuery& q = occlusion->boxes[key];
    q.touched = im.frame;
    if (q.vao != vao) q = Impl::BoxQuery{q.query, 0, vao, 0, 0, im.frame};
    bool hide = false;
    if (occlusion->coherent && q.asked + 1 == im.frame) {
      GLuint ready = 0, any = 1;
      glGetQueryObjectuiv(q.answer, GL_QUERY_RESULT_AVAILABLE, &ready);
      if (ready) glGetQueryObjectuiv(q.answer, GL_QUERY_RESULT, &any);
      // Turned or moved, what was out of view of a box half in view may show now.
      hide = ready && any == 0 && (q.whole || occlusion->still);
      // A group that showed is drawn and asked again box by box.
      if (ready && any && !q.grouped) q.trusted = im.frame + kOcclusionTrust;
    }
    if (!occlusion->coherent) q.trusted = 0;
    Vector3 extent(kOcclusionMargin, kOcclusionMargin, kOcclusionMargin);
    for (const Vector3& h : b.half) extent = extent + Vector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z));
    Vector3 lo = b.centre - extent, hi = b.centre + extent;
    Vector3 out(std::fmax(std::fmax(lo.x - eye.x, eye.x - hi.x), 0.0f),
                std::fmax(std::fmax(lo.y - eye.y, eye.y - hi.y), 0.0f),
                std::fmax(std::fmax(lo.z - eye.z, eye.z - hi.z), 0.0f));
    if (out.magnitude() <= nearReach) return false;
    if (hide || q.trusted < im.frame) im.boxTests.push_back({&q, lo, hi, frustum.holds(lo, hi), hide});
    if (hide) ++stats.occluded;
    return hide;
  }

  // The view, fog, ambient and the frame's lights, set in each program once per camera.
  void prepare(const Program& p, bool lit) {
    if (p.viewStamp == stamp) return;
    p.viewStamp = stamp;
    setViewUniforms(p, viewProj, eye, settings);
    glUniform4f(p.uvRect, 0, 0, 1, 1);
    if (!lit) return;
    Vector3 amb = linear(settings.ambientLight);
    glUniform3f(p.ambient, amb.x, amb.y, amb.z);
    if (p.shadowDepth >= 0) glUniform2f(p.shadowDepth, im.shadowNear, im.shadowFar);
  }

  // Draws one part (an index range) of a mesh. The program is the cheapest variant that
  // has what this surface uses at this quality level.
  // The lamps are chosen for `bounds` unless they are given.
  void drawPart(const Mesh::GpuCache& gpu, const Matrix4x4& model, const Surface& s, const WorldBox& bounds,
                uint32_t first, uint32_t count, const int* given = nullptr, int givenCount = 0) {
    const bool lit = s.shader == ShaderKind::Standard;
    const Material* m = s.material;
    const int drop = droppedTextureLevels(quality, height);
    // White for a surface without a texture: one program fewer for each set of its other
    // features (a megabyte or more of a software renderer's memory) for one texel read a pixel.
    Texture* tex = s.texture ? textureOf(*s.texture, drop) : whiteTexture();
    const bool worldUv = m && m->worldUv > 0;
    Texture* occlusionMap = lit && m && m->occlusionMap ? textureOf(*m->occlusionMap, drop) : nullptr;
    Texture* emissionMap = m && m->emissionMap ? textureOf(*m->emissionMap, drop) : nullptr;
    float shininess = 48, strength = Material::kDefaultSpecular;
    if (m) highlightOf(m->roughness, m->specular, shininess, strength);
    int chosen[kMaxObjectLights];
    int lights = 0;
    if (lit && given) std::copy(given, given + (lights = givenCount), chosen);
    if (lit && !given) lights = chooseLights(im.frameLights, bounds, maxLights, chosen);
    bool shadowed = false;
    for (int i = 0; i < lights && im.shadowLight >= 0; ++i) shadowed |= chosen[i] == im.shadowLight;
    // What no lamp reaches shows the ambient alone: its normal goes unread, and it takes the
    // specular program, whose light loop runs no times, instead of programs of its own (each
    // a megabyte or more of a software renderer's memory; the house compiled three for these).
    Texture* normalMap = lit && quality >= 1 && lights && m && m->normalMap && gpu.tangents && !worldUv
                             ? textureOf(*m->normalMap, drop)
                             : nullptr;
    // Texture coordinates from the world position: a uniform of every surface program (0, the
    // mesh's own), not a variant.
    const float worldUvScale = worldUv && (tex || occlusionMap || emissionMap) ? m->worldUv : 0.0f;
    // Vertex colours always: a mesh without them reads the white set in attachGraphics, and the
    // house compiles four programs fewer (about a megabyte of the driver's memory each).
    unsigned features = (tex ? kTexture : 0u) | kVertexColor | (normalMap ? kNormalMap : 0u) |
                        (occlusionMap ? kOcclusionMap : 0u) | (emissionMap ? kEmissionMap : 0u) |
                        (lit && quality >= 1 && (strength > 0 || !lights) ? kSpecular : 0u) |
                        (shadowed ? kShadow : 0u) | (quality == 0 ? kFastGamma : 0u) | fogFeature(settings);
    const Program* p = im.shaders.surface(lit, features);
    if (!p) return;
    if (p != bound) glUseProgram(p->id);
    bound = p;
    prepare(*p, lit);
    glUniformMatrix4fv(p->model, 1, GL_FALSE, model.data());
    if (lit || worldUvScale > 0) {
      float nm[9];
      normalMatrix(model, nm);
      glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, nm);
    }
    // In linear light, as the surface shader wants them.
    Vector3 color = linear(s.color), emission = linear(s.emission);
    glUniform4f(p->color, color.x, color.y, color.z, s.color.a);
    glUniform3f(p->emission, emission.x, emission.y, emission.z);
    if (tex) glBindTexture(GL_TEXTURE_2D, tex->id);
    auto bindUnit = [](int unit, GLenum target, GLuint id) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(target, id);
      glActiveTexture(GL_TEXTURE0);
    };
    if (normalMap) {
      bindUnit(1, GL_TEXTURE_2D, normalMap->id);
      glUniform1f(p->normalScale, m->normalScale);
    }
    if (occlusionMap) {
      bindUnit(2, GL_TEXTURE_2D, occlusionMap->id);
      glUniform1f(p->occlusionStrength, m->occlusionStrength);
    }
    if (emissionMap) bindUnit(3, GL_TEXTURE_2D, emissionMap->id);
    if (shadowed) bindUnit(4, GL_TEXTURE_CUBE_MAP, im.shadowCube);
    if (worldUvScale != p->worldUvSet) glUniform1f(p->worldUv, p->worldUvSet = worldUvScale);
    if (features & kSpecular) {
      glUniform1f(p->specular, strength);
      glUniform1f(p->shininess, shininess);
    }
    if (lit) {
      ++stats.litDraws;
      stats.objectLights += lights;
      glUniform1i(p->lightCount, lights);
      Vector4 pos[kMaxObjectLights], tint[kMaxObjectLights], spot[kMaxObjectLights];
      int shadowSlot = -1;
      for (int i = 0; i < lights; ++i) {
        const size_t k = static_cast<size_t>(chosen[i]);
        pos[i] = im.lightPos[k];
        tint[i] = im.lightColor[k];
        spot[i] = im.lightSpot[k];
        if (chosen[i] == im.shadowLight) shadowSlot = i;
      }
      if (lights) {
        glUniform4fv(p->lightPos, lights, &pos[0].x);
        glUniform4fv(p->lightColor, lights, &tint[0].x);
        glUniform4fv(p->lightSpot, lights, &spot[0].x);
      }
      if (shadowed) glUniform1i(p->shadowLight, shadowSlot);
    }
    // A mirrored placement turns the winding round.
    GLenum ff = determinant3(model) < 0 ? GL_CCW : GL_CW;
    if (ff != frontFace) glFrontFace(frontFace = ff);
    bool cull = !(m && m->doubleSided);
    if (cull != culling) (culling = cull) ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * 4));
    ++stats.drawCalls;
    stats.triangles += count / 3;
    im.binned(1, count / 3);
  }

  // Draws the parts of a renderer that belong to this pass (opaque or see-through); says
  // whether it has parts for the other one.
  // `shown` flags each of a large mesh's pieces that is drawn (null: those in view).
  bool drawRenderer(const MeshRenderer& r, const Mesh& mesh, const Matrix4x4& model, bool seeThroughPass,
                    const uint8_t* shown = nullptr) {
    const Mesh::GpuCache* gpu = gpuMesh(mesh);
    if (!gpu || gpu->indexCount == 0) return false;
    const WorldBox bounds = worldBox(mesh, model);
    bool other = false;
    forEachPart(mesh, *gpu, [&](int part, uint32_t first, uint32_t count) {
      Surface s = surfaceOf(r, part);
      if (s.seeThrough != seeThroughPass)
        other = true;
      else if (gpu->clusters.empty())
        drawPart(*gpu, model, s, bounds, first, count);
      else
        drawPieces(*gpu, model, s, first, count, shown);
    });
    return other;
  }

  // The pieces of a large mesh inside one part's index range that the camera sees, each with
  // the lamps near it; neighbours in the list that take the same lamps go in one draw.
  void drawPieces(const Mesh::GpuCache& gpu, const Matrix4x4& model, const Surface& s, uint32_t first, uint32_t count,
                  const uint8_t* shown) {
    auto it = std::lower_bound(gpu.clusters.begin(), gpu.clusters.end(), first,
                               [](const MeshCluster& c, uint32_t at) { return c.first < at; });
    const bool lit = s.shader == ShaderKind::Standard;
    uint32_t runFirst = 0, runEnd = 0;
    int runLights[kMaxObjectLights], runCount = -1;
    auto flush = [&] {
      if (runCount >= 0) drawPart(gpu, model, s, pointBox({}), runFirst, runEnd - runFirst, runLights, runCount);
      runCount = -1;
    };
    for (; it != gpu.clusters.end() && it->first + it->count <= first + count; ++it) {
      WorldBox piece = worldBox(it->centre, it->size, model);
      if (shown ? !shown[it - gpu.clusters.begin()] : !frustum.sees(piece.centre, piece.radius)) {
        flush();
        continue;
      }
      int chosen[kMaxObjectLights];
      int n = lit ? chooseLights(im.frameLights, piece, maxLights, chosen) : 0;
      std::sort(chosen, chosen + n);
      if (runCount == n && runEnd == it->first && std::equal(chosen, chosen + n, runLights)) {
        runEnd = it->first + it->count;
        continue;
      }
      flush();
      runFirst = it->first;
      runEnd = it->first + it->count;
      runCount = n;
      std::copy(chosen, chosen + n, runLights);
    }
    flush();
  }

  // The depth of a renderer's opaque parts, culled as the lit pass will cull them. Neighbouring
  // parts that cull alike go in one draw (the depth does not care about their materials).
  void drawDepth(const Program& p, const MeshRenderer& r, const Mesh& mesh, const Matrix4x4& model,
                 const uint8_t* shown) {
    const Mesh::GpuCache* gpu = gpuMesh(mesh);
    if (!gpu || gpu->indexCount == 0) return;
    GLenum ff = determinant3(model) < 0 ? GL_CCW : GL_CW;
    if (ff != frontFace) glFrontFace(frontFace = ff);
    bool modelSet = false, runCull = true;
    uint32_t runFirst = 0, runEnd = 0;
    auto flush = [&] {
      if (runEnd == runFirst) return;
      if (!modelSet) glUniformMatrix4fv(p.model, 1, GL_FALSE, model.data());
      modelSet = true;
      if (runCull != culling) (culling = runCull) ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
      glBindVertexArray(gpu->vao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(runEnd - runFirst), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(runFirst) * 4));
      ++stats.drawCalls;
      im.binned(1, (runEnd - runFirst) / 3);
      runFirst = runEnd;
    };
    auto add = [&](uint32_t first, uint32_t count, bool cull) {
      if (first != runEnd || cull != runCull) flush();
      if (runFirst == runEnd) runFirst = first;
      runEnd = first + count;
      runCull = cull;
    };
    forEachPart(mesh, *gpu, [&](int part, uint32_t first, uint32_t count) {
      Surface s = surfaceOf(r, part);
      bool cull = !(s.material && s.material->doubleSided);
      if (s.seeThrough) {
        flush();
        return;
      }
      if (!shown || gpu->clusters.empty()) {
        add(first, count, cull);
        return;
      }
      // Only the pieces drawn in the lit pass.
      auto it = std::lower_bound(gpu->clusters.begin(), gpu->clusters.end(), first,
                                 [](const MeshCluster& c, uint32_t at) { return c.first < at; });
      for (; it != gpu->clusters.end() && it->first + it->count <= first + count; ++it)
        if (shown[it - gpu->clusters.begin()]) add(it->first, it->count, cull);
    });
    flush();
  }

  void drawMesh(const Mesh& mesh, const Matrix4x4& model, const Surface& s, Vector3 at) {
    const Mesh::GpuCache* gpu = gpuMesh(mesh);
    if (gpu && gpu->indexCount) drawPart(*gpu, model, s, pointBox(at), 0, static_cast<uint32_t>(gpu->indexCount));
  }

  // The silhouette of every piece is marked in the stencil with `ref`, then each piece pushed
  // out along its normals is drawn around it wherever the mark is absent and nothing is nearer.
  struct OutlinePiece {
    const Mesh::GpuCache* gpu;
    Matrix4x4 model;
  };
  void drawOutline(const Program& p, const Outline& ol, const std::vector<OutlinePiece>& pieces, int ref) {
    glUseProgram(p.id);
    bound = &p;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.data());
    glUniform2f(p.viewportSize, static_cast<float>(width), static_cast<float>(height));
    glDisable(GL_CULL_FACE);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    // 1. mark the silhouette
    glStencilFunc(GL_ALWAYS, ref, 0xFF);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glUniform1f(p.outlineWidth, 0);
    for (const OutlinePiece& piece : pieces) {
      glUniformMatrix4fv(p.model, 1, GL_FALSE, piece.model.data());
      glBindVertexArray(piece.gpu->vao);
      glDrawElements(GL_TRIANGLES, piece.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // 2. the rim
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUniform1f(p.outlineWidth, std::fmin(ol.width, 64.0f) * scale);
    glUniform4f(p.color, ol.color.r, ol.color.g, ol.color.b, 1);
    for (const OutlinePiece& piece : pieces) {
      glUniformMatrix4fv(p.model, 1, GL_FALSE, piece.model.data());
      glBindVertexArray(piece.gpu->vao);
      glDrawElements(GL_TRIANGLES, piece.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    culling = true;
    ++stats.outlines;
    stats.drawCalls += 2 * static_cast<int>(pieces.size());
  }
};

RenderSystem::RenderSystem(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {}

RenderSystem::~RenderSystem() { impl_->release(); }

void RenderSystem::attachGraphics(int w, int h) {
  gl::contextCreated();
  impl_->graphics = true;
  setScreenSize(w, h);
  impl_->makeQuad();
  impl_->canvas.setRecording(true);
  // What a mesh without vertex colours reads in their slot: the surface programs multiply by it.
  glVertexAttrib4f(6, 1, 1, 1, 1);
}

void RenderSystem::detachGraphics() {
  if (!impl_->graphics) return;
  impl_->release();
  gl::contextLost();
  impl_->graphics = false;
  impl_->warmed = 0;
  impl_->canvas.setRecording(false);
}

bool RenderSystem::hasGraphics() const { return impl_->graphics; }

bool RenderSystem::warmUpStep() {
  static constexpr ProgramKind kFirst[] = {ProgramKind::Canvas, ProgramKind::Copy, ProgramKind::Depth};
  if (!impl_->graphics || impl_->warmed >= std::size(kFirst)) return false;
  impl_->shaders.get(kFirst[impl_->warmed++]);
  return true;
}

void RenderSystem::setScreenSize(int w, int h) {
  world().screen().width = w > 0 ? w : 1;
  world().screen().height = h > 0 ? h : 1;
}

void RenderSystem::setQualityLevel(int level) { quality_ = mathf::clamp(level, 0, 2); }

int RenderSystem::maxLightsPerObject() const {
  static constexpr int perLevel[] = {2, 4, 6};
  return perLevel[quality_];
}

float RenderSystem::resolutionScale() const {
  static constexpr float perLevel[] = {0.5f, 0.7f, 0.85f};
  return perLevel[quality_];
}

int RenderSystem::shadowMapSize() const {
  static constexpr int perLevel[] = {0, 256, 512};
  return perLevel[quality_];
}

Canvas2D& RenderSystem::canvas() { return impl_->canvas; }

void RenderSystem::sceneSwitched() { settings = RenderSettings{}; }

void RenderSystem::stage(FrameStage s) {
  if (s == FrameStage::Render) render();
  if (s == FrameStage::Present) present();
}

// The frame's passes, in order. What every camera needs from the whole scene (the lights)
// is gathered once before the first camera; the cameras then draw in depth order.
void RenderSystem::render() {
  stats_ = {};
  sortCameras();
  if (!impl_->graphics) {
    // No picture, but the image-pass moments still run so game logic sees the same frames.
    for (Camera* c : sortedCameras_) runImagePasses(*c, false);
    return;
  }
  dropHiddenCameras();
  Impl& im = *impl_;
  ++im.frame;
  if (!gl::current(im.occlusionGeneration)) im.releaseOcclusion();
  im.forgetOldBoxes();
  gatherLights();
  renderShadows();
  if (!screenCovered()) clearScreen();
  for (Camera* c : sortedCameras_) drawCamera(*c);
  glDisable(GL_SCISSOR_TEST);
}

// Leaves the cameras that will show: active ones whose rectangle no later camera paints over
// whole (one that clears its colour). A scare's glitch camera over the player's doubles the
// scene's cost otherwise; what the hidden camera's image passes would make is never seen.
void RenderSystem::dropHiddenCameras() {
  std::erase_if(sortedCameras_, [](const Camera* c) { return !c->isActiveAndEnabled(); });
  std::vector<Camera*>& kept = sortedCameras_;
  for (size_t i = 0; i < kept.size();) {
    PixelBox box = pixelBoxOf(*kept[i]);
    bool hidden = false;
    for (size_t j = i + 1; j < kept.size() && !hidden; ++j) {
      Camera& later = *kept[j];
      bool clearsColor = later.clearFlags == CameraClear::Skybox || later.clearFlags == CameraClear::SolidColor;
      PixelBox over = pixelBoxOf(later);
      hidden = clearsColor && over.x <= box.x && over.y <= box.y && over.x + over.w >= box.x + box.w &&
               over.y + over.h >= box.y + box.h;
    }
    if (hidden)
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

// One camera's passes, in drawing order. The scene passes share one view of the camera;
// the image passes then work on the finished picture and put it on the screen.
void RenderSystem::drawCamera(Camera& camera) {
  ++stats_.cameras;
  CameraView view = beginCamera(camera);
  clearCamera(view);
  beginScene(view);
  drawOpaque(view);
  if (camera.showOutlines) drawOutlines(view);
  beginBlending();
  drawSeeThrough(view);
  drawSprites(view);
  endScene(view);
  if (view.offscreen) runImagePasses(camera, true);
  scaleUp(view);
}

void RenderSystem::sortCameras() {
  sortedCameras_ = cameras_;
  // Depth, then creation order; std::sort on a total order needs no buffer (stable_sort would
  // allocate every frame).
  std::sort(sortedCameras_.begin(), sortedCameras_.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->serial() < b->serial();
  });
}

// Lights of this frame, in linear colour, gathered once before any camera: every camera
// uploads the same list and each object picks its own few from it. Disabled lights and
// lights on inactive objects have left the list already.
void RenderSystem::gatherLights() {
  Impl& im = *impl_;
  im.frameLights.clear();
  frameLightSources_.clear();
  for (Light* l : lights_) {
    if (static_cast<int>(im.frameLights.size()) >= kMaxFrameLights) break;
    if (!(l->intensity > 0) || !std::isfinite(l->intensity)) continue;
    im.frameLights.push_back(frameLightOf(*l));
    frameLightSources_.push_back(l);
  }
  im.lightPos.clear();
  im.lightColor.clear();
  im.lightSpot.clear();
  for (auto& f : im.frameLights) {
    im.lightPos.push_back(f.pos);
    im.lightColor.push_back(f.color);
    im.lightSpot.push_back(f.spot);
  }
  stats_.lights = static_cast<int>(im.frameLights.size());
}

// One light throws shadows each frame: of the point and spot lights that reach the main
// camera (inside their zone, if they have one) and do not move with it, the one that shines brightest there. Lights
// switched off have left the frame's list, so the shadow moves to the next lamp the moment one goes out. Every opaque
// mesh in the light's reach is drawn into the six faces of a depth cube, except those that hold the light itself (its
// own lamp shade).
void RenderSystem::renderShadows() {
  Impl& im = *impl_;
  im.shadowLight = -1;
  const int size = shadowMapSize();
  auto main = Camera::main(world());
  Camera* viewer = main ? &*main : (sortedCameras_.empty() ? nullptr : sortedCameras_.front());
  if (size <= 0 || !viewer) return;
  Vector3 eye = viewer->placement().position();
  float best = 0;
  for (size_t i = 0; i < im.frameLights.size(); ++i) {
    const FrameLight& f = im.frameLights[i];
    // A light the camera carries moves with every step and turn, so its cube would be drawn
    // again each frame, and its shadows fall behind their casters as the eye sees them.
    if (f.directional || !frameLightSources_[i]->shadows) continue;
    if (frameLightSources_[i]->placement().isChildOf(viewer->placement())) continue;
    // A lamp on another storey lights nothing the eye sees from here.
    if (!zoneHolds(f, eye)) continue;
    float x = Vector3::distance(f.position, eye) / f.range;
    if (x >= 1) continue;
    float score = luminance(f.color) * (1 - x * x) * (1 - x * x) / (1 + 25 * x * x);
    if (score > best) {
      best = score;
      im.shadowLight = static_cast<int>(i);
    }
  }
  if (im.shadowLight < 0) return;
  const FrameLight& light = im.frameLights[static_cast<size_t>(im.shadowLight)];
  stats_.shadowLight = frameLightSources_[static_cast<size_t>(im.shadowLight)];
  const Program* depth = im.shaders.get(ProgramKind::Depth);
  if (!depth) {
    im.shadowLight = -1;
    return;
  }
  im.prepareShadows(size);
  im.shadowFar = light.range;
  // The casters in reach, gathered once for the six faces. A lamp inside its zone lights only
  // points of the zone, and the way from it to any of them stays inside (a box is convex):
  // what lies wholly outside the zone (the storeys above and below) shadows nothing it lights.
  const bool withinZone = light.zoned && zoneHolds(light, light.position);
  std::vector<ShadowCaster>& casters = im.casters;
  casters.clear();
  for (MeshRenderer* m : meshes_) {
    if (!m->castShadows) continue;
    const Mesh* mesh = m->currentMesh();
    if (!mesh || surfaceOf(*m, mesh->submeshes().empty() ? -1 : mesh->submeshes()[0].material).seeThrough) continue;
    Matrix4x4 model = m->object().placement().localToWorldMatrix();
    Vector3 centre;
    float radius;
    worldBounds(*mesh, model, centre, radius);
    float d = Vector3::distance(centre, light.position);
    if (d - radius > light.range || d < radius * 0.5f) continue;
    if (withinZone && !sphereTouchesBox(centre, radius, light.zoneLo, light.zoneHi)) continue;
    const Mesh::GpuCache* gpu = gpuMesh(*mesh);
    if (gpu && gpu->indexCount) casters.push_back({gpu, mesh->version(), model, centre, radius});
  }
  // The cube is drawn again only when the light or something in its reach moved: a still
  // room costs no shadow pass at all.
  // Placements are compared to a millimetre (and as much of a turn): a body at rest on the
  // floor still trembles in the last bits of its rotation.
  std::vector<uint32_t>& key = im.shadowKeyScratch;
  std::vector<float>& placed = im.shadowPlacedScratch;
  key.clear();
  placed.clear();
  placed.insert(placed.end(), {light.position.x, light.position.y, light.position.z, light.range});
  key.push_back(static_cast<uint32_t>(size));
  for (const ShadowCaster& c : casters) {
    key.push_back(c.gpu->vao);
    key.push_back(static_cast<uint32_t>(c.version));
    key.push_back(static_cast<uint32_t>(c.version >> 32));
    placed.insert(placed.end(), c.model.data(), c.model.data() + 16);
  }
  auto still = [&] {
    if (!im.shadowDrawn || key != im.shadowKey || placed.size() != im.shadowPlaced.size()) return false;
    for (size_t i = 0; i < placed.size(); ++i)
      if (!(std::fabs(placed[i] - im.shadowPlaced[i]) <= 1e-3f)) return false;
    return true;
  };
  if (still()) {
    ++stats_.shadowReused;
    return;
  }
  im.shadowKey.swap(key);
  im.shadowPlaced.swap(placed);
  im.shadowDrawn = true;
  glBindFramebuffer(GL_FRAMEBUFFER, im.shadowFbo);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Both faces: the cube's faces differ in handedness, and closed meshes cast from their
  // back faces as well.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // By the slope alone: a unit of the 16-bit map is 256 of a 24-bit one's and would lift the
  // shadows off their casters' feet; the surfaces' test keeps its own margin.
  glPolygonOffset(1.5f, 0.0f);
  glUseProgram(depth->id);
  for (int face = 0; face < 6; ++face) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, im.shadowCube,
                           0);
    glClear(GL_DEPTH_BUFFER_BIT);
    Matrix4x4 vp = cubeFaceMatrix(kCubeFaces[face], light.position, im.shadowNear, im.shadowFar);
    Frustum frustum(vp);
    glUniformMatrix4fv(depth->viewProj, 1, GL_FALSE, vp.data());
    for (const ShadowCaster& c : casters) {
      if (!frustum.sees(c.centre, c.radius)) continue;
      glUniformMatrix4fv(depth->model, 1, GL_FALSE, c.model.data());
      glBindVertexArray(c.gpu->vao);
      glDrawElements(GL_TRIANGLES, c.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats_.shadowCasters;
      ++stats_.drawCalls;
      im.binned(1, c.gpu->indexCount / 3);
    }
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Whether the first camera puts a picture of its own over the whole screen (it clears its
// colour and fills the screen) and no camera after it keeps what lies under it on the
// screen: then clearing the screen first would only be painted over (at 2400x1080 on a
// software renderer that clear is a good part of a frame).
bool RenderSystem::screenCovered() {
  Camera* first = nullptr;
  for (Camera* c : sortedCameras_) {
    if (!first) {
      first = c;
      PixelBox box = pixelBoxOf(*c);
      bool clearsColor = c->clearFlags == CameraClear::Skybox || c->clearFlags == CameraClear::SolidColor;
      if (!clearsColor || box.x > 0 || box.y > 0 || box.x + box.w < screenWidth() || box.y + box.h < screenHeight())
        return false;
    } else if (c->clearFlags == CameraClear::Nothing) {
      return false;
    }
  }
  return first != nullptr;
}

// The whole screen is cleared once before the cameras, so what no camera covers is black
// and nothing of the last frame shows under a camera that clears nothing.
void RenderSystem::clearScreen() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth(), screenHeight());
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepthf(1);
  glClearStencil(0);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Binds where the camera draws: the image passes' source picture when its object has
// behaviours (they may have image passes), else its rectangle of the screen.
// A camera that clears its colour is drawn at the resolution scale into the same source
// picture and scaled up at the end; one that draws over the cameras before it needs their
// picture under it, so it draws onto the screen at full size.
RenderSystem::CameraView RenderSystem::beginCamera(Camera& camera) {
  Impl& im = *impl_;
  PixelBox box = pixelBoxOf(camera);
  bool clearsColor = camera.clearFlags == CameraClear::Skybox || camera.clearFlags == CameraClear::SolidColor;
  float scale = clearsColor ? resolutionScale() : 1.0f;
  bool offscreen = hasBehaviours(camera) || scale < 1;
  int w = box.w, h = box.h;
  if (scale < 1) {
    w = std::max(1, static_cast<int>(std::lround(box.w * scale)));
    h = std::max(1, static_cast<int>(std::lround(box.h * scale)));
  }
  im.picture = &im.passSource;
  if (offscreen) {
    RenderTargetAccess::prepareOffscreen(im.passSource, w, h, true);
    RenderTargetAccess::bind(im.passSource);
  } else {
    RenderTargetAccess::prepareScreen(im.screenTarget, box.x, box.y, box.w, box.h);
    RenderTargetAccess::bind(im.screenTarget);
  }
  glEnable(GL_SCISSOR_TEST);
  Matrix4x4 view = camera.worldToCameraMatrix();
  Matrix4x4 proj = camera.projectionMatrix();
  Matrix4x4 viewProj = proj * view;
  const Placement& p = camera.placement();
  return CameraView{.im = im,
                    .stats = stats_,
                    .camera = camera,
                    .settings = settings,
                    .width = w,
                    .height = h,
                    .scale = static_cast<float>(w) / static_cast<float>(box.w),
                    .offscreen = offscreen,
                    .viewProj = viewProj,
                    .frustum = Frustum(viewProj),
                    .eye = p.position(),
                    .forward = p.forward(),
                    .mask = camera.cullingMask,
                    .maxLights = maxLightsPerObject(),
                    .quality = quality_,
                    .stamp = ++viewStamp_};
}

// Each camera clears its own rectangle before drawing: depth and stencil always, colour as
// its clear flags say. An off-screen picture has nothing under it to keep, so it always
// clears colour.
void RenderSystem::clearCamera(const CameraView& view) {
  const Camera& camera = view.camera;
  const RenderSettings& rs = settings;
  const bool offscreen = view.offscreen;
  Color clear =
      camera.clearFlags == CameraClear::SolidColor ? camera.backgroundColor : (rs.fog ? rs.fogColor : rs.skyColor);
  GLbitfield bits = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  if (camera.clearFlags == CameraClear::Skybox || camera.clearFlags == CameraClear::SolidColor || offscreen)
    bits |= GL_COLOR_BUFFER_BIT;
  if (camera.clearFlags == CameraClear::Nothing && !offscreen) bits = GL_STENCIL_BUFFER_BIT;
  if (offscreen && camera.clearFlags != CameraClear::Skybox && camera.clearFlags != CameraClear::SolidColor)
    clear = Color::black();
  glClearColor(clear.r, clear.g, clear.b, 1);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClear(bits);
}

// The state the scene passes start from. What every surface program shares for this camera
// (view, fog, ambient, the frame's lights) is set in each program the first time a draw of
// this camera uses it, so each mesh uploads only its own.
void RenderSystem::beginScene(CameraView& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  view.culling = true;
  glCullFace(GL_BACK);
  // Left-handed world: faces wound clockwise as seen from outside are the front.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glActiveTexture(GL_TEXTURE0);
}

// Opaque surfaces first: they write the depth every later pass tests against. Nearest
// first, so that what stands behind fails the depth test before it is shaded (a software
// renderer pays for every shaded pixel; the house's walls and furniture hide each other a
// lot). See-through ones are set aside for their own pass.
void RenderSystem::drawOpaque(CameraView& view) {
  blended_.clear();
  opaque_.clear();
  Impl& im = *impl_;
  im.shown.clear();
  im.boxTests.clear();
  // What the boxes said last frame holds only for much the same view (perspective only).
  const Matrix4x4 proj = view.camera.projectionMatrix();
  if (occlusionCulling && proj.m[3][3] == 0 && proj.m[0][0] != 0 && proj.m[1][1] != 0) {
    Impl::CameraOcclusion& occ = im.occlusion[view.camera.serial()];
    occ.coherent = occ.frame + 1 == im.frame && (view.eye - occ.eye).magnitude() <= kOcclusionCut &&
                   Vector3::dot(view.forward, occ.forward) >= kOcclusionTurnCos && occ.projX == proj.m[0][0] &&
                   occ.projY == proj.m[1][1] && occ.width == view.width && occ.height == view.height;
    occ.still = occ.coherent && std::equal(occ.viewProj.data(), occ.viewProj.data() + 16, view.viewProj.data());
    occ.viewProj = view.viewProj;
    occ.frame = im.frame;
    occ.eye = view.eye;
    occ.forward = view.forward;
    occ.projX = proj.m[0][0];
    occ.projY = proj.m[1][1];
    occ.width = view.width;
    occ.height = view.height;
    view.occlusion = &occ;
    const float nearClip = view.camera.nearClipPlane;
    const float nearPlane = std::isfinite(nearClip) && nearClip > 1e-5f ? nearClip : 0.01f;
    view.nearReach = nearPlane * std::sqrt(1 + 1 / (proj.m[0][0] * proj.m[0][0]) + 1 / (proj.m[1][1] * proj.m[1][1])) +
                     kOcclusionMargin;
  }
  for (MeshRenderer* m : meshes_) {
    SceneObject& o = m->object();
    if (!view.mask.contains(o.layer())) continue;
    const Mesh* mesh = m->currentMesh();
    if (!mesh) continue;
    Matrix4x4 model = o.placement().localToWorldMatrix();
    Vector3 centre;
    float radius;
    worldBounds(*mesh, model, centre, radius);
    if (!view.frustum.sees(centre, radius)) continue;
    const Mesh::GpuCache* gpu = gpuMesh(*mesh);
    if (!gpu || gpu->indexCount == 0) continue;
    // A renderer is asked as one box, a large mesh piece by piece.
    const uint64_t key = m->serial() << 20;
    int shown = -1;
    if (gpu->clusters.empty()) {
      if (view.hidden(key, gpu->vao, worldBox(*mesh, model))) continue;
    } else {
      shown = static_cast<int>(im.shown.size());
      bool any = false;
      for (size_t i = 0; i < gpu->clusters.size(); ++i) {
        const MeshCluster& c = gpu->clusters[i];
        WorldBox piece = worldBox(c.centre, c.size, model);
        bool drawn = view.frustum.sees(piece.centre, piece.radius) && !view.hidden(key + 1 + i, gpu->vao, piece);
        im.shown.push_back(drawn);
        any |= drawn;
      }
      if (!any) continue;
    }
    opaque_.push_back({view.depthOf(centre), m, mesh, model, centre, radius, shown});
  }
  auto shownOf = [&](const OpaqueDraw& d) { return d.shown < 0 ? nullptr : &im.shown[static_cast<size_t>(d.shown)]; };
  std::sort(opaque_.begin(), opaque_.end(), [](const OpaqueDraw& a, const OpaqueDraw& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.renderer->serial() < b.renderer->serial();
  });
  // The large surfaces' depth first, with a program that shades nothing: the lit pass then
  // shades each of their pixels once, only where they show (the sort alone cannot order a
  // long wall against the furniture in front of it). Small things are sorted well enough,
  // and on a software renderer every draw costs its setup and vertices again. The depth is
  // pushed a little back so that the same surface drawn again passes its own test.
  const Program* depth = impl_->shaders.get(ProgramKind::Depth);
  bool prepass = depth && opaque_.size() > 1;
  if (prepass) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glUseProgram(depth->id);
    view.bound = depth;
    glUniformMatrix4fv(depth->viewProj, 1, GL_FALSE, view.viewProj.data());
    for (const OpaqueDraw& d : opaque_)
      if (d.radius >= kOccluderRadius) view.drawDepth(*depth, *d.renderer, *d.mesh, d.model, shownOf(d));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  // A view that knows nothing hidden yet (the first frame in a place, a cut, a jump) asks its
  // boxes against the large surfaces' depth at once and waits for the answers: shading the
  // rooms behind the walls, and uploading what only they use, costs far more than the wait.
  // A box behind that depth is behind the finished one too, so the picture is the same.
  if (prepass && view.occlusion && !view.occlusion->coherent && !im.boxTests.empty()) {
    askOcclusion(view);
    glFlush();
    Impl::CameraOcclusion& occ = *view.occlusion;
    auto hiddenNow = [&](uint64_t key) {
      auto it = occ.boxes.find(key);
      if (it == occ.boxes.end() || it->second.asked != im.frame) return false;
      GLuint any = 1;
      glGetQueryObjectuiv(it->second.answer, GL_QUERY_RESULT, &any);
      return any == 0;
    };
    std::erase_if(opaque_, [&](const OpaqueDraw& d) {
      const uint64_t key = d.renderer->serial() << 20;
      bool any = false;
      if (d.shown < 0) {
        any = !hiddenNow(key);
      } else {
        const Mesh::GpuCache* gpu = gpuMesh(*d.mesh);
        for (size_t i = 0; i < gpu->clusters.size(); ++i) {
          uint8_t& flag = im.shown[static_cast<size_t>(d.shown) + i];
          if (flag && hiddenNow(key + 1 + i)) {
            flag = 0;
            ++stats_.occluded;
          }
          any |= flag != 0;
        }
      }
      if (d.shown < 0 && !any) ++stats_.occluded;
      return !any;
    });
  }
  for (const OpaqueDraw& d : opaque_)
    if (view.drawRenderer(*d.renderer, *d.mesh, d.model, false, shownOf(d))) blended_.push_back(&d);
  askOcclusion(view);
}

// The boxes queued while gathering the opaque pass, each drawn into the finished opaque depth
// in a query of its own (nothing written), read the next frame. Whatever stands in front of a
// box hides everything it holds, see-through parts as well.
void RenderSystem::askOcclusion(CameraView& view) {
  Impl& im = *impl_;
  const Program* depth = im.shaders.get(ProgramKind::Depth);
  if (im.boxTests.empty() || !depth) return;
  std::vector<float>& v = im.boxVertices;
  v.clear();
  // Two triangles for each of the six faces, as corners (bit 0: x, 1: y, 2: z of hi).
  static constexpr int kFaces[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  for (const Impl::BoxTest& t : im.boxTests)
    for (int corner : kFaces) {
      v.push_back(corner & 1 ? t.hi.x : t.lo.x);
      v.push_back(corner & 2 ? t.hi.y : t.lo.y);
      v.push_back(corner & 4 ? t.hi.z : t.lo.z);
    }
  if (!im.boxVao) {
    glGenVertexArrays(1, &im.boxVao);
    glGenBuffers(1, &im.boxVbo);
    glBindVertexArray(im.boxVao);
    glBindBuffer(GL_ARRAY_BUFFER, im.boxVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  }
  glBindVertexArray(im.boxVao);
  glBindBuffer(GL_ARRAY_BUFFER, im.boxVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glUseProgram(depth->id);
  view.bound = depth;
  glUniformMatrix4fv(depth->viewProj, 1, GL_FALSE, view.viewProj.data());
  glUniformMatrix4fv(depth->model, 1, GL_FALSE, Matrix4x4::identity().data());
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  // Front faces only: the eye is outside every box asked, so they cover all the box covers,
  // each nearer than the back face behind it (the back faces would double the pixels tested).
  // They are wound counter-clockwise seen from outside.
  if (view.frontFace != GL_CCW) glFrontFace(view.frontFace = GL_CCW);
  glEnable(GL_CULL_FACE);
  const GLenum target =
      gl::isGles() || epoxy_gl_version() >= 43 ? GL_ANY_SAMPLES_PASSED_CONSERVATIVE : GL_ANY_SAMPLES_PASSED;
  // Every query costs llvmpipe a command in each screen tile, so neighbours (in the order
  // they were gathered: a renderer's pieces, renderers near in the list) that were hidden
  // last frame are asked together in one: none of them shows if the group shows nothing.
  const std::vector<Impl::BoxTest>& tests = im.boxTests;
  for (size_t i = 0; i < tests.size();) {
    size_t end = i + 1;
    if (tests[i].hidden)
      while (end < tests.size() && end - i < kOcclusionGroup && tests[end].hidden) ++end;
    Impl::BoxQuery& lead = *tests[i].query;
    if (!lead.query) glGenQueries(1, &lead.query);
    glBeginQuery(target, lead.query);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(36 * i), static_cast<GLsizei>(36 * (end - i)));
    glEndQuery(target);
    ++stats_.occlusionQueries;
    im.binned(1, static_cast<long>(6 * (end - i)));
    for (size_t k = i; k < end; ++k) {
      Impl::BoxQuery& q = *tests[k].query;
      q.whole = tests[k].whole;
      q.answer = lead.query;
      q.grouped = end - i > 1;
      q.asked = im.frame;
      ++stats_.occlusionTests;
    }
    i = end;
  }
  im.boxTests.clear();
  glEnable(GL_CULL_FACE);
  view.culling = true;
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(0);
}

// Outlines come after the opaque pass, so whatever stands nearer hides the rim, and before
// the blended passes, which draw over them. An object with no mesh of its own (a collider
// box whose model is drawn by its children) is outlined around its children's meshes.
void RenderSystem::drawOutlines(CameraView& view) {
  // Built when the first rim is drawn: most views show none, and a program is a megabyte or
  // more of a software renderer's memory.
  const Program* outline = nullptr;
  std::vector<CameraView::OutlinePiece> pieces;
  auto add = [&](SceneObject& o) {
    auto mr = o.getComponent<MeshRenderer>();
    if (!mr || !mr->isActiveAndEnabled()) return false;
    const Mesh* mesh = mr->currentMesh();
    const Mesh::GpuCache* gpu = mesh ? gpuMesh(*mesh) : nullptr;
    if (gpu && gpu->indexCount) pieces.push_back({gpu, o.placement().localToWorldMatrix()});
    return true;
  };
  int ref = 0;
  for (Outline* ol : outlines_) {
    if (!ol->shows()) continue;
    SceneObject& o = ol->object();
    if (!view.mask.contains(o.layer())) continue;
    pieces.clear();
    if (!add(o)) {
      const Placement& p = o.placement();
      for (int i = 0; i < p.childCount(); ++i)
        if (p.child(i).object().activeInHierarchy()) add(p.child(i).object());
    }
    if (pieces.empty()) continue;
    if (!outline && !(outline = impl_->shaders.get(ProgramKind::Outline))) return;
    // Each outline marks with its own stencil value; when they run out the marks start over.
    if (++ref > 255) {
      glStencilMask(0xFF);
      glClear(GL_STENCIL_BUFFER_BIT);
      ref = 1;
    }
    view.drawOutline(*outline, *ol, pieces, ref);
  }
}

// The blended passes test depth but do not write it, so nothing behind a see-through
// surface is lost.
void RenderSystem::beginBlending() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
}

// See-through meshes after everything opaque, farthest first so nearer ones blend over
// farther ones.
void RenderSystem::drawSeeThrough(CameraView& view) {
  std::sort(blended_.begin(), blended_.end(), [&](const OpaqueDraw* a, const OpaqueDraw* b) {
    return view.depthOf(a->renderer->placement().position()) > view.depthOf(b->renderer->placement().position());
  });
  for (const OpaqueDraw* d : blended_)
    view.drawRenderer(*d->renderer, *d->mesh, d->model, true,
                      d->shown < 0 ? nullptr : &impl_->shown[static_cast<size_t>(d->shown)]);
}

// Sprites last, blended over the see-through meshes as well, farthest first. A sprite is a
// flat quad, drawn with culling off.
void RenderSystem::drawSprites(CameraView& view) {
  Impl& im = *impl_;
  im.sprites.clear();
  for (SpriteRenderer* s : sprites_) {
    if (!s->sprite || !view.mask.contains(s->object().layer())) continue;
    im.sprites.push_back({view.depthOf(s->placement().position()), s});
  }
  std::sort(im.sprites.begin(), im.sprites.end(),
            [](const Impl::SpriteAtDepth& a, const Impl::SpriteAtDepth& b) { return a.depth > b.depth; });
  if (im.sprites.empty()) return;
  glDisable(GL_CULL_FACE);
  view.culling = false;
  auto quad = Mesh::primitive(PrimitiveKind::Quad);
  for (auto& t : im.sprites) {
    const Sprite& sp = *t.sprite->sprite;
    float ppu = t.sprite->pixelsPerUnit > 0 ? t.sprite->pixelsPerUnit : 100;
    Matrix4x4 model =
        t.sprite->placement().localToWorldMatrix() * Matrix4x4::scale({sp.width / ppu, sp.height / ppu, 1});
    Surface s{nullptr, ShaderKind::Unlit, t.sprite->color, Color::black(), const_cast<Sprite*>(&sp), true};
    view.drawMesh(*quad, model, s, t.sprite->placement().position());
  }
  glEnable(GL_CULL_FACE);
  view.culling = true;
}

// Leaves the state the next camera, the image passes and the canvas start from.
void RenderSystem::endScene(CameraView& view) {
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (view.frontFace != GL_CW) glFrontFace(GL_CW);
  if (!view.culling) glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

// The behaviours on the camera's object get the picture one after another; the last one
// written goes onto the camera's rectangle of the screen. Headless, the moments still run.
void RenderSystem::runImagePasses(Camera& camera, bool drawn) {
  Impl& im = *impl_;
  im.scratch.clear();
  for (auto& comp : camera.object().components())
    if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->isActiveAndEnabled()) im.scratch.push_back(b);
  if (im.scratch.empty()) return;
  PixelBox box = pixelBoxOf(camera);
  RenderTarget* src = &im.passSource;
  RenderTarget* dst = &im.passDestination;
  if (!drawn) RenderTargetAccess::prepareOffscreen(*src, box.w, box.h, false);
  // Passes work at the size the camera drew at.
  box.w = src->width();
  box.h = src->height();
  // A behaviour with no image pass copies nothing and leaves the picture as it was; one that
  // does shows only what it copies.
  for (size_t i = 0; i < im.scratch.size(); ++i) {
    Behaviour* b = im.scratch[i];
    // Only the scene's own picture needs depth: a pass's destination is copied into. It is
    // sized here and made on the pass's first blit into it.
    RenderTargetAccess::prepareOffscreen(*dst, box.w, box.h, false, dst == &im.passSource);
    dst->impl().written = false;
    dst->impl().pending = drawn;
    world().deliver(*b, Moment::RenderImage, [&] { b->onRenderImage(*src, *dst); });
    if (dst->impl().written) std::swap(src, dst);
  }
  im.picture = src;  // the last picture written is what scaleUp puts on the screen
}

// An off-screen picture (scaled, or through image passes) goes onto the camera's rectangle
// of the screen, filtered up to its size.
void RenderSystem::scaleUp(CameraView& view) {
  if (!view.offscreen) return;
  Impl& im = *impl_;
  PixelBox box = pixelBoxOf(view.camera);
  RenderTargetAccess::prepareScreen(im.screenTarget, box.x, box.y, box.w, box.h);
  // The copy program, not glBlitFramebuffer: llvmpipe builds its blit pipeline on the first
  // blit (about 50 ms) and its shader cache does not keep it; the copy's variant is cached.
  // At a whole multiple of the picture's size (quality 0's half size), each picture pixel
  // covers whole screen pixels: nearest filtering copies it, and reads a quarter of the
  // texels.
  const int w = im.picture->width(), h = im.picture->height();
  const bool whole = w > 0 && h > 0 && box.w % w == 0 && box.h % h == 0;
  im.blit(*im.picture, im.screenTarget, nullptr, whole);
}

void RenderSystem::present() {
  // Immediate-mode moments draw after (on top of) the interface widgets' Overlay drawing.
  Impl& im = *impl_;
  world().runGuiMoments();
  if (im.graphics) im.canvas.flush(im.shaders, screenWidth(), screenHeight());
}

void blit(World& world, RenderTarget& source, RenderTarget& destination, Material* material) {
  world.system<RenderSystem>().internals().blit(source, destination, material);
}

}  // namespace hw
