// The renderer's shader programs and the uniform locations each one uses.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/internal/Gl.h"

namespace hw {

// Lights gathered once per frame; each draw uploads the up to kMaxObjectLights it takes.
inline constexpr int kMaxFrameLights = 64;
inline constexpr int kMaxObjectLights = 8;

struct Program {
  GLuint id = 0;
  // Uniform locations (-1 when the program lacks one).
  GLint model = -1, viewProj = -1, normalMatrix = -1, color = -1, emission = -1, tex = -1, uvRect = -1;
  GLint cameraPos = -1, ambient = -1, specular = -1, fogColor = -1, fogParams = -1;
  GLint lightCount = -1, lightPos = -1, lightColor = -1, lightSpot = -1;
  GLint outlineWidth = -1, viewportSize = -1;
  GLint shininess = -1, normalMap = -1, normalScale = -1, occlusionMap = -1, occlusionStrength = -1;
  GLint emissionMap = -1, shadowMap = -1, shadowLight = -1, shadowDepth = -1, worldUv = -1;
  // The camera whose view uniforms were last set in this program (RenderSystem's count).
  mutable uint64_t viewStamp = 0;
  // u_worldUv as last set (0, the default: the mesh's own coordinates).
  mutable float worldUvSet = 0;
  // Material properties this program reads: uniforms named like "_Amount".
  struct MaterialUniform {
    int property;
    GLint location;
    bool isVector;
  };
  std::vector<MaterialUniform> materialUniforms;

  // Uploads the tint and the named float and vector properties of `m` (white and nothing
  // else when there is no material). The program must be in use.
  void applyMaterial(const Material* m) const;
};

enum class ProgramKind { Lit, Unlit, Outline, Canvas, Copy, Glitch, Depth };

// What a surface variant computes beyond colour x light x fog; each bit is a #define.
enum SurfaceFeature : unsigned {
  kTexture = 1u << 0,       // the base colour is textured (else the colour alone)
  kVertexColor = 1u << 1,   // per-vertex colour (baked occlusion) multiplies the base colour
  kNormalMap = 1u << 2,     // lit only
  kOcclusionMap = 1u << 3,  // lit only
  kEmissionMap = 1u << 4,
  kSpecular = 1u << 5,   // lit only
  kShadow = 1u << 6,     // lit only: the frame's shadow-casting light is among the object's lights
  kFastGamma = 1u << 7,  // quality 0: display gamma 2 (a square and a square root) instead of 2.2
  // The scene's fog, at most one of them (none: no fog).
  kFogLinear = 1u << 8,
  kFogExp = 1u << 9,
  kFogExp2 = 1u << 10,
};
inline constexpr unsigned kUnlitFeatures =
    kTexture | kVertexColor | kEmissionMap | kFastGamma | kFogLinear | kFogExp | kFogExp2;

class ShaderLibrary {
 public:
  ~ShaderLibrary();
  // Built on first use; Glitch has one variant per combination of its keywords.
  const Program* get(ProgramKind kind, const Material* material = nullptr);
  // A surface program with exactly these SurfaceFeature bits (lit-only bits dropped for unlit).
  const Program* surface(bool lit, unsigned features);
  void release();

 private:
  struct Entry {
    ProgramKind kind;
    unsigned variant;
    Program program;
    bool failed;
  };
  const Program* get(ProgramKind kind, unsigned variant);
  std::deque<Entry> entries_;  // stable addresses: callers keep Program pointers
};

}  // namespace hw
