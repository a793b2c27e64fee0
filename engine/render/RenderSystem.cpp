#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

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
  bool sees(Vector3 c, float radius) const {
    for (const Plane& p : planes) {
      float len = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
      if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -radius * len) return false;
    }
    return true;
  }
};

// What one mesh renderer draws with this frame.
struct Surface {
  ShaderKind shader;
  Color color;
  Color emission;
  Sprite* texture;
};

Surface surfaceOf(const MeshRenderer& m) {
  if (m.material) return {m.material->shader, m.material->color, m.material->emission, m.material->texture.get()};
  return {m.unlit ? ShaderKind::Unlit : ShaderKind::Standard, m.color, m.emission, m.texture.get()};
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
  Vector3 fwd = p.forward();
  if (f.directional) {
    f.pos = {-fwd.x, -fwd.y, -fwd.z, 2};
  } else {
    f.pos = {f.position.x, f.position.y, f.position.z, l.type == LightType::Spot ? 1.0f : 0.0f};
    float half = mathf::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * mathf::Deg2Rad;
    f.spot = {fwd.x, fwd.y, fwd.z, std::cos(half)};
  }
  return f;
}

// The frame lights that reach a sphere, at most `maxLights`, nearest (relative to their
// range) first; directional lights reach everything and come before the rest. Writes their
// indices to `chosen` and returns how many.
int chooseLights(const std::vector<FrameLight>& lights, Vector3 centre, float radius, int maxLights,
                 int chosen[kMaxObjectLights]) {
  float score[kMaxObjectLights];
  int count = 0;
  for (size_t i = 0; i < lights.size(); ++i) {
    const FrameLight& f = lights[i];
    float sc = -1;
    if (!f.directional) {
      float d = Vector3::distance(f.position, centre) - radius;
      if (d > f.range) continue;
      sc = d / f.range;
    }
    int at = count < maxLights ? count++ : maxLights;
    if (at == maxLights) {
      if (sc >= score[maxLights - 1]) continue;
      at = maxLights - 1;
    }
    while (at > 0 && score[at - 1] > sc) {
      score[at] = score[at - 1];
      chosen[at] = chosen[at - 1];
      --at;
    }
    score[at] = sc;
    chosen[at] = static_cast<int>(i);
  }
  return count;
}

// What every surface program shares for one camera: the view, the eye and the fog.
void setViewUniforms(const Program& p, const Matrix4x4& viewProj, Vector3 eye, const RenderSettings& rs) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.data());
  glUniform3f(p.cameraPos, eye.x, eye.y, eye.z);
  glUniform1i(p.tex, 0);
  glUniform3f(p.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
  glUniform3f(p.fogParams, rs.fogDensity, rs.fogStartDistance, rs.fogEndDistance);
  glUniform1i(p.fogMode, rs.fog ? static_cast<int>(rs.fogMode) : -1);
  glUniform4f(p.uvRect, 0, 0, 1, 1);
}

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
  ShaderLibrary shaders;
  CanvasRenderer canvas;
  std::shared_ptr<Texture> white;
  GLuint quadVao = 0, quadVbo = 0;
  RenderTarget passSource, passDestination, screenTarget;
  std::vector<FrameLight> frameLights;
  std::vector<Vector4> lightPos, lightColor, lightSpot;
  struct SpriteAtDepth {
    float depth;
    SpriteRenderer* sprite;
  };
  std::vector<SpriteAtDepth> sprites;
  std::vector<Behaviour*> scratch;

  Texture* whiteTexture() {
    if (!white || !gl::current(white->generation)) {
      const unsigned char px[4] = {255, 255, 255, 255};
      white = uploadTexture(px, 1, 1, false, false);
    }
    return white.get();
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
    white.reset();
    if (gl::alive() && quadVao) {
      glDeleteVertexArrays(1, &quadVao);
      glDeleteBuffers(1, &quadVbo);
    }
    quadVao = quadVbo = 0;
    passSource.impl().release();
    passDestination.impl().release();
  }

  void blit(RenderTarget& src, RenderTarget& dst, Material* material) {
    dst.impl().written = true;
    if (!graphics || src.impl().screen || !src.impl().color) return;
    const Program* p = material && material->shader == ShaderKind::Glitch ? shaders.get(ProgramKind::Glitch, material)
                                                                          : shaders.get(ProgramKind::Copy);
    if (!p) return;
    RenderTargetAccess::bind(dst);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(p->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.impl().color);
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
  int width, height;
  bool offscreen;  // drawn into the image passes' source, not straight onto the screen
  Matrix4x4 viewProj;
  Frustum frustum;
  Vector3 eye, forward;
  LayerMask mask;
  int maxLights;
  const Program* lit;
  const Program* unlit;
  const Program* bound = nullptr;  // the program in use, once a draw has chosen one
  GLenum frontFace = GL_CW;

  float depthOf(Vector3 p) const { return Vector3::dot(p - eye, forward); }

  void drawMesh(const Mesh& mesh, const Matrix4x4& model, const Surface& s, Vector3 centre, float radius) {
    const Mesh::GpuCache* gpu = gpuMesh(mesh);
    if (!gpu || gpu->indexCount == 0) return;
    const Program* p = s.shader == ShaderKind::Standard ? lit : unlit;
    if (!p) return;
    if (p != bound) glUseProgram(p->id);
    bound = p;
    glUniformMatrix4fv(p->model, 1, GL_FALSE, model.data());
    float nm[9];
    normalMatrix(model, nm);
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, nm);
    glUniform4f(p->color, s.color.r, s.color.g, s.color.b, s.color.a);
    glUniform3f(p->emission, s.emission.r, s.emission.g, s.emission.b);
    Texture* tex = s.texture ? textureOf(*s.texture) : nullptr;
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : im.whiteTexture()->id);
    if (p == lit) {
      int chosen[kMaxObjectLights];
      int count = chooseLights(im.frameLights, centre, radius, maxLights, chosen);
      glUniform1i(p->lightCount, count);
      if (count) glUniform1iv(p->lightIndex, count, chosen);
    }
    // A mirrored placement turns the winding round.
    GLenum ff = determinant3(model) < 0 ? GL_CCW : GL_CW;
    if (ff != frontFace) glFrontFace(frontFace = ff);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
  }

  // The silhouette is marked in the stencil with `ref`, then the mesh pushed out along its
  // normals is drawn around it wherever the mark is absent and nothing is nearer.
  void drawOutline(const Program& p, const Outline& ol, const Mesh::GpuCache& gpu, const Matrix4x4& model, int ref) {
    glUseProgram(p.id);
    bound = &p;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.data());
    glUniformMatrix4fv(p.model, 1, GL_FALSE, model.data());
    glUniform2f(p.viewportSize, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(gpu.vao);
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
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    // 2. the rim
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_NOTEQUAL, ref, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUniform1f(p.outlineWidth, std::fmin(ol.width, 64.0f));
    glUniform4f(p.color, ol.color.r, ol.color.g, ol.color.b, 1);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    ++stats.outlines;
    stats.drawCalls += 2;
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
}

void RenderSystem::detachGraphics() {
  if (!impl_->graphics) return;
  impl_->release();
  gl::contextLost();
  impl_->graphics = false;
  impl_->canvas.setRecording(false);
}

bool RenderSystem::hasGraphics() const { return impl_->graphics; }

void RenderSystem::setScreenSize(int w, int h) {
  world().screen().width = w > 0 ? w : 1;
  world().screen().height = h > 0 ? h : 1;
}

void RenderSystem::setQualityLevel(int level) { quality_ = mathf::clamp(level, 0, 2); }

int RenderSystem::maxLightsPerObject() const {
  static constexpr int perLevel[] = {4, 8, 16};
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
  gatherLights();
  clearScreen();
  for (Camera* c : sortedCameras_)
    if (c->isActiveAndEnabled()) drawCamera(*c);
  glDisable(GL_SCISSOR_TEST);
}

// One camera's passes, in drawing order. The scene passes share one view of the camera;
// the image passes then work on the finished picture and put it on the screen.
void RenderSystem::drawCamera(Camera& camera) {
  ++stats_.cameras;
  CameraView view = beginCamera(camera);
  clearCamera(view);
  beginScene(view);
  drawOpaque(view);
  drawOutlines(view);
  beginBlending();
  drawSeeThrough(view);
  drawSprites(view);
  endScene(view);
  if (view.offscreen) runImagePasses(camera, true);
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
  for (Light* l : lights_) {
    if (static_cast<int>(im.frameLights.size()) >= kMaxFrameLights) break;
    if (!(l->intensity > 0) || !std::isfinite(l->intensity)) continue;
    im.frameLights.push_back(frameLightOf(*l));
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
RenderSystem::CameraView RenderSystem::beginCamera(Camera& camera) {
  Impl& im = *impl_;
  PixelBox box = pixelBoxOf(camera);
  bool offscreen = hasBehaviours(camera);
  if (offscreen) {
    RenderTargetAccess::prepareOffscreen(im.passSource, box.w, box.h, true);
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
                    .width = box.w,
                    .height = box.h,
                    .offscreen = offscreen,
                    .viewProj = viewProj,
                    .frustum = Frustum(viewProj),
                    .eye = p.position(),
                    .forward = p.forward(),
                    .mask = camera.cullingMask,
                    .maxLights = maxLightsPerObject(),
                    .lit = im.shaders.get(ProgramKind::Lit),
                    .unlit = im.shaders.get(ProgramKind::Unlit)};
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

// The state the scene passes start from, and what every surface program shares for this
// camera (view, fog, ambient, the frame's lights), set once so each mesh uploads only its own.
void RenderSystem::beginScene(CameraView& view) {
  Impl& im = *impl_;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Left-handed world: faces wound clockwise as seen from outside are the front.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glActiveTexture(GL_TEXTURE0);
  if (const Program* lit = view.lit) {
    setViewUniforms(*lit, view.viewProj, view.eye, settings);
    Vector3 amb = linear(settings.ambientLight);
    glUniform3f(lit->ambient, amb.x, amb.y, amb.z);
    glUniform1f(lit->specular, quality_ == 0 ? 0.0f : 0.15f);
    if (!im.lightPos.empty()) {
      GLsizei n = static_cast<GLsizei>(im.lightPos.size());
      glUniform4fv(lit->lightPos, n, &im.lightPos[0].x);
      glUniform4fv(lit->lightColor, n, &im.lightColor[0].x);
      glUniform4fv(lit->lightSpot, n, &im.lightSpot[0].x);
    }
  }
  if (view.unlit) setViewUniforms(*view.unlit, view.viewProj, view.eye, settings);
}

// Opaque surfaces first: they write the depth every later pass tests against. See-through
// ones are set aside for their own pass.
void RenderSystem::drawOpaque(CameraView& view) {
  blended_.clear();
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
    Surface s = surfaceOf(*m);
    if (s.color.a < 0.999f) {
      blended_.push_back(m);
      continue;
    }
    view.drawMesh(*mesh, model, s, centre, radius);
  }
}

// Outlines come after the opaque pass, so whatever stands nearer hides the rim, and before
// the blended passes, which draw over them.
void RenderSystem::drawOutlines(CameraView& view) {
  const Program* outline = impl_->shaders.get(ProgramKind::Outline);
  int ref = 0;
  for (Outline* ol : outlines_) {
    if (!ol->shows() || !outline) continue;
    SceneObject& o = ol->object();
    if (!view.mask.contains(o.layer())) continue;
    auto mr = o.getComponent<MeshRenderer>();
    if (!mr || !mr->isActiveAndEnabled()) continue;
    const Mesh* mesh = mr->currentMesh();
    const Mesh::GpuCache* gpu = mesh ? gpuMesh(*mesh) : nullptr;
    if (!gpu || !gpu->indexCount) continue;
    // Each outline marks with its own stencil value; when they run out the marks start over.
    if (++ref > 255) {
      glStencilMask(0xFF);
      glClear(GL_STENCIL_BUFFER_BIT);
      ref = 1;
    }
    view.drawOutline(*outline, *ol, *gpu, o.placement().localToWorldMatrix(), ref);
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
  std::sort(blended_.begin(), blended_.end(), [&](MeshRenderer* a, MeshRenderer* b) {
    return view.depthOf(a->placement().position()) > view.depthOf(b->placement().position());
  });
  for (MeshRenderer* m : blended_) {
    const Mesh* mesh = m->currentMesh();
    Matrix4x4 model = m->placement().localToWorldMatrix();
    Vector3 centre;
    float radius;
    worldBounds(*mesh, model, centre, radius);
    view.drawMesh(*mesh, model, surfaceOf(*m), centre, radius);
  }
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
  if (!view.unlit || im.sprites.empty()) return;
  glDisable(GL_CULL_FACE);
  auto quad = Mesh::primitive(PrimitiveKind::Quad);
  for (auto& t : im.sprites) {
    const Sprite& sp = *t.sprite->sprite;
    float ppu = t.sprite->pixelsPerUnit > 0 ? t.sprite->pixelsPerUnit : 100;
    Matrix4x4 model =
        t.sprite->placement().localToWorldMatrix() * Matrix4x4::scale({sp.width / ppu, sp.height / ppu, 1});
    Surface s{ShaderKind::Unlit, t.sprite->color, Color::black(), const_cast<Sprite*>(&sp)};
    view.drawMesh(*quad, model, s, t.sprite->placement().position(), 0);
    glUniform4f(view.unlit->uvRect, 0, 0, 1, 1);
  }
  glEnable(GL_CULL_FACE);
}

// Leaves the state the next camera, the image passes and the canvas start from.
void RenderSystem::endScene(CameraView& view) {
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  if (view.frontFace != GL_CW) glFrontFace(GL_CW);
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
  // A behaviour with no image pass copies nothing and leaves the picture as it was; one that
  // does shows only what it copies.
  for (size_t i = 0; i < im.scratch.size(); ++i) {
    Behaviour* b = im.scratch[i];
    RenderTargetAccess::prepareOffscreen(*dst, box.w, box.h, drawn);
    dst->impl().written = false;
    if (drawn) {
      RenderTargetAccess::bind(*dst);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    world().deliver(*b, Moment::RenderImage, [&] { b->onRenderImage(*src, *dst); });
    if (dst->impl().written) std::swap(src, dst);
  }
  if (drawn) {
    RenderTargetAccess::prepareScreen(im.screenTarget, box.x, box.y, box.w, box.h);
    im.blit(*src, im.screenTarget, nullptr);
  }
}

void RenderSystem::present() {
  // Immediate-mode moments draw after (on top of) the interface widgets' Overlay drawing.
  Impl& im = *impl_;
  im.scratch.clear();
  const auto& objects = world().objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    SceneObject& o = *objects[i];
    if (!o.activeInHierarchy() || !o.alive()) continue;
    for (auto& comp : o.components())
      if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->isActiveAndEnabled()) im.scratch.push_back(b);
  }
  for (size_t i = 0; i < im.scratch.size(); ++i) {
    Behaviour* b = im.scratch[i];
    world().deliver(*b, Moment::GUI, [&] { b->onGUI(); });
  }
  if (im.graphics) im.canvas.flush(im.shaders, screenWidth(), screenHeight());
}

void blit(World& world, RenderTarget& source, RenderTarget& destination, Material* material) {
  world.system<RenderSystem>().internals().blit(source, destination, material);
}

}  // namespace hw
