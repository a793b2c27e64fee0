/*
 * Turns GLSL sources held as strings into linked GL programs and hands them out by program kind
 * and variant. A request goes through ShaderLibrary, which searches its entries first and on a
 * miss picks the sources, gathers the preprocessor defines for the variant, builds, looks up the
 * uniform locations and fixes the texture units. The result, a failed build included, stays in the
 * entries until release() clears them. Building and applying both make GL calls, so they need a
 * current context, and applyMaterial() writes to whichever program is in use, so the caller has to
 * make the program current first.
 */
#include "engine/render/internal/Shaders.h"

#include <iterator>
#include <utility>

namespace hw {
namespace {

// ---- surfaces ----
// Each surface program is built in variants with only what its surfaces use (see
// SurfaceFeature): a plain untextured wall at quality 0 pays for one texture-free light loop.
const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 5) in vec4 a_tangent;
layout(location = 6) in vec4 a_vertexColor;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvRect;
uniform float u_worldUv;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_tangent;
out vec4 v_vertexColor;
void main() {
  vec4 world = u_model * vec4(a_pos, 1.0);
  v_world = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  // A positive u_worldUv takes the coordinates from the world position, for flat faces whose
  // own normal tells the face's main axis. Chosen per vertex, not a variant of its own: each
  // program costs a software renderer a megabyte or more, and the pixels do the same work.
  vec3 an = abs(v_normal);
  vec2 p = an.x >= an.y && an.x >= an.z ? world.zy : (an.y >= an.z ? world.xz : world.xy);
  v_uv = u_worldUv > 0.0 ? p * u_worldUv : mix(u_uvRect.xy, u_uvRect.zw, a_uv);
  v_tangent = vec4(mat3(u_model) * a_tangent.xyz, a_tangent.w);
  v_vertexColor = a_vertexColor;
  gl_Position = u_viewProj * world;
}
)";

// Colours are authored as seen on screen; lighting adds up in linear light and the result
// goes back to display values at the end. Baked occlusion (vertex colour, occlusion map)
// darkens the diffuse light, lamps' included: the house is lit by small lamps over an
// ambient close to black, so occlusion of the ambient alone would not show.
const char* kSurfaceFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_tangent;
in vec4 v_vertexColor;
// Never set, so 0: every variant reads all of its inputs through it, and llvmpipe, which
// builds a triangle setup function per layout of the fragment inputs at its first draw (3-4
// ms each, not kept in its shader cache), builds one for them all.
uniform float u_allInputs;
#ifdef NORMAL_MAP
uniform sampler2D u_normalMap;
uniform float u_normalScale;
#endif
#ifdef OCCLUSION_MAP
uniform sampler2D u_occlusionMap;
uniform float u_occlusionStrength;
#endif
#ifdef EMISSION_MAP
uniform sampler2D u_emissionMap;
#endif
out vec4 o_color;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform sampler2D u_tex;
uniform vec3 u_cameraPos;
// The fog's mode is the variant's (one of FOG_LINEAR, FOG_EXP, FOG_EXP2, or none): no
// branches on it for every pixel.
uniform vec3 u_fogColor;
uniform vec2 u_fogParams;  // per mode, so that the factor is a multiply-add of what it is built from
#ifdef LIT
uniform vec3 u_ambient;
uniform int u_lightCount;
// The object's own lights, set with each draw (a small block: a software renderer copies the
// whole of it for every draw).
uniform vec4 u_lightPos[8];    // xyz position, w 1 (directional: direction towards the light, w 0)
uniform vec4 u_lightColor[8];  // rgb colour x intensity (linear), w: range (directional: endless)
uniform vec4 u_lightSpot[8];   // xyz spot direction, w: cosine of the half angle (not a spot: -2)
#endif
#ifdef SPECULAR
uniform float u_specular;
uniform float u_shininess;
#endif
#ifdef SHADOW
uniform highp samplerCubeShadow u_shadowMap;
uniform int u_shadowLight;      // which of the object's lights casts it
uniform vec2 u_shadowDepth;     // near and far of the map's faces
// The map holds each face's depth along its major axis; compare this point's the same way.
float shadowAt(vec3 lightPos, vec3 n) {
  vec3 d = v_world + n * 0.04 - lightPos;
  vec3 a = abs(d);
  float z = max(a.x, max(a.y, a.z)) * 0.985 - 0.02;
  float nr = u_shadowDepth.x, fr = u_shadowDepth.y;
  float ndc = (fr + nr) / (fr - nr) - 2.0 * fr * nr / ((fr - nr) * max(z, nr));
  return texture(u_shadowMap, vec4(d, ndc * 0.5 + 0.5));
}
#endif
#ifdef FAST_GAMMA
vec3 toLinear(vec3 c) { return c * c; }
vec3 toDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }
#else
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 toDisplay(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }
#endif
void main() {
  // u_color, u_emission and u_fogColor come in linear light already (a power of a product
  // is the product of the powers), so only what a texture adds is converted here.
#ifdef TEXTURE
  vec4 texel = texture(u_tex, v_uv);
  vec4 base = vec4(u_color.rgb * toLinear(texel.rgb), u_color.a * texel.a);
#else
  vec4 base = u_color;
#endif
  vec3 albedo = base.rgb;
#ifdef VERTEX_COLOR
  // Vertex colours are linear factors (glTF's COLOR_0).
  albedo *= v_vertexColor.rgb;
  base.a *= v_vertexColor.a;
#endif
  vec3 c = albedo;
#ifdef LIT
  vec3 n = normalize(v_normal);
#ifdef NORMAL_MAP
  vec3 t = normalize(v_tangent.xyz - n * dot(n, v_tangent.xyz));
  vec3 b = cross(n, t) * v_tangent.w;
  vec3 tn = texture(u_normalMap, v_uv).xyz * 2.0 - 1.0;
  n = normalize(t * (tn.x * u_normalScale) + b * (tn.y * u_normalScale) + n * tn.z);
#endif
  vec3 diffuse = u_ambient;
#ifdef SPECULAR
  vec3 toEye = normalize(u_cameraPos - v_world);
  vec3 specularSum = vec3(0.0);
#endif
#ifdef SHADOW
  // Once before the loop, not asked for under each light's mask.
  float shadow = shadowAt(u_lightPos[u_shadowLight].xyz, normalize(v_normal));
#endif
  for (int i = 0; i < u_lightCount; ++i) {
    vec4 p = u_lightPos[i];
    vec4 lc = u_lightColor[i];
    vec4 s = u_lightSpot[i];
    // One formula for every kind of light, no branches (a software renderer pays for their
    // masks on every pixel). A directional light's w of 0 leaves its direction, its endless
    // range leaves no falloff, and the cone of a light that is not a spot takes in everything.
    vec3 d = p.xyz - v_world * p.w;
    float dist = length(d);
    vec3 l = d / max(dist, 1e-4);
    // Inverse-square-like falloff that reaches exactly zero at the range.
    float x = dist / max(lc.w, 1e-4);
    float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
    float att = window * window / (1.0 + 25.0 * x * x);
    att *= smoothstep(s.w, mix(s.w, 1.0, 0.25), dot(-l, s.xyz));
    float ndl = max(dot(n, l), 0.0);
#ifdef SHADOW
    if (i == u_shadowLight) att *= shadow;
#endif
    diffuse += lc.rgb * att * ndl;
#ifdef SPECULAR
    vec3 h = normalize(l + toEye);
    specularSum += lc.rgb * att * pow(max(dot(n, h), 0.0), u_shininess) * step(0.0001, ndl);
#endif
  }
  float occlusion = 1.0;
#ifdef OCCLUSION_MAP
  occlusion = mix(1.0, texture(u_occlusionMap, v_uv).r, u_occlusionStrength);
#endif
  c = albedo * diffuse * occlusion;
#ifdef SPECULAR
  c += specularSum * u_specular * occlusion;
#endif
#endif
#ifdef EMISSION_MAP
  c += u_emission * toLinear(texture(u_emissionMap, v_uv).rgb);
#else
  c += u_emission;
#endif
  // What is left of the surface's colour through the fog.
#if defined(FOG_LINEAR)
  c = mix(u_fogColor, c, clamp(length(v_world - u_cameraPos) * u_fogParams.x + u_fogParams.y, 0.0, 1.0));
#elif defined(FOG_EXP)
  c = mix(u_fogColor, c, exp2(length(v_world - u_cameraPos) * u_fogParams.x));
#elif defined(FOG_EXP2)
  // Of the squared distance: no square root.
  vec3 fromEye = v_world - u_cameraPos;
  c = mix(u_fogColor, c, exp2(dot(fromEye, fromEye) * u_fogParams.x));
#endif
  o_color = vec4(toDisplay(c), base.a) +
            u_allInputs * (vec4(v_world + v_normal, v_uv.x + v_uv.y) + v_tangent + v_vertexColor);
}
)";

// Depth only, for the faces of the shadow map.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_pos;
uniform mat4 u_model;
uniform mat4 u_viewProj;
void main() { gl_Position = u_viewProj * (u_model * vec4(a_pos, 1.0)); }
)";
// The constant only gives the fragment stage an output; the depth written comes from the vertex
// position.
const char* kDepthFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// The outline rim: the mesh pushed out along its smoothed normals by a width in pixels.
const char* kOutlineVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec3 a_smooth;
uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform float u_outlineWidth;
uniform vec2 u_viewportSize;
void main() {
  vec4 clip = u_viewProj * (u_model * vec4(a_pos, 1.0));
  vec4 clipNormal = u_viewProj * vec4(mat3(u_model) * a_smooth, 0.0);
  vec2 dir = clipNormal.xy;
  if (dot(dir, dir) > 1e-12) dir = normalize(dir);
  clip.xy += dir * u_outlineWidth * 2.0 / u_viewportSize * clip.w;
  gl_Position = clip;
}
)";
// u_color goes out untouched here, with no linear to display step as in the surface shader, so its
// value is the colour seen on screen.
const char* kOutlineFragment = R"(
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color; }
)";

// ---- flat drawing: canvas, image passes ----
const char* kScreenVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 2) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";
// There is no u_color here: the per-vertex colour is the only tint, and Program::color stays -1,
// which makes applyMaterial() skip the material's tint.
const char* kCanvasFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_tex;
void main() { o_color = texture(u_tex, v_uv) * v_color; }
)";
// u_color multiplies everything, and a uniform starts at zero after linking, so a draw before
// applyMaterial() has set it comes out as transparent black.
const char* kCopyFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_tex;
uniform vec4 u_color;
void main() { o_color = texture(u_tex, v_uv) * u_color * v_color; }
)";
// Chromatic split by _Amount; FRAME rolls the picture vertically by _Frame; PIXEL shifts
// horizontal bands sideways by amounts picked from _Pixel.
const char* kGlitchFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_tex;
uniform vec4 u_color;
uniform float _Amount;
uniform float _Frame;
uniform vec4 _Pixel;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
  vec2 uv = v_uv;
#ifdef FRAME
  uv.y = fract(uv.y + _Frame);
#endif
#ifdef PIXEL
  float band = floor(uv.y * 28.0);
  float h = hash(band * 12.9898 + _Pixel.x * 78.233 + _Pixel.y * 39.425);
  if (h > 0.55) uv.x = fract(uv.x + (h - 0.55) * 2.2 * (_Pixel.x - _Pixel.y * 0.5));
#endif
  float split = _Amount * 0.06;
  vec4 mid = texture(u_tex, uv);
  float r = texture(u_tex, uv + vec2(split, 0.0)).r;
  float b = texture(u_tex, uv - vec2(split, 0.0)).b;
  o_color = vec4(r, mid.g, b, mid.a) * u_color * v_color;
}
)";

// Fills in the locations of a program that has already linked. One list serves all kinds: a
// uniform that the program lacks, or that its variant leaves unused, gets -1, which glUniform
// calls silently ignore. For the light arrays the location is that of element 0, from which a call
// with a count fills the following elements.
void locate(Program& p) {
  auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.model = loc("u_model");
  p.viewProj = loc("u_viewProj");
  p.normalMatrix = loc("u_normalMatrix");
  p.color = loc("u_color");
  p.emission = loc("u_emission");
  p.tex = loc("u_tex");
  p.uvRect = loc("u_uvRect");
  p.cameraPos = loc("u_cameraPos");
  p.ambient = loc("u_ambient");
  p.specular = loc("u_specular");
  p.shininess = loc("u_shininess");
  p.normalMap = loc("u_normalMap");
  p.normalScale = loc("u_normalScale");
  p.occlusionMap = loc("u_occlusionMap");
  p.occlusionStrength = loc("u_occlusionStrength");
  p.emissionMap = loc("u_emissionMap");
  p.shadowMap = loc("u_shadowMap");
  p.shadowLight = loc("u_shadowLight");
  p.shadowDepth = loc("u_shadowDepth");
  p.worldUv = loc("u_worldUv");
  p.fogColor = loc("u_fogColor");
  p.fogParams = loc("u_fogParams");
  p.lightCount = loc("u_lightCount");
  p.lightPos = loc("u_lightPos");
  p.lightColor = loc("u_lightColor");
  p.lightSpot = loc("u_lightSpot");
  p.outlineWidth = loc("u_outlineWidth");
  p.viewportSize = loc("u_viewportSize");
  // Uniforms named with a leading underscore are material properties.
  GLint count = 0;
  // Only active uniforms are listed, so a property that a variant declares but does not use, such
  // as _Pixel in a Glitch program built without PIXEL, can be absent and is then not sent for each
  // draw.
  glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[128] = {};
    GLint size = 0;
    GLenum type = 0;
    // The name is cut to fit the buffer, terminator included, so a material property's name has to
    // stay well under 127 characters to be found again by the location lookup below.
    glGetActiveUniform(p.id, static_cast<GLuint>(i), sizeof name - 1, nullptr, &size, &type, name);
    if (name[0] != '_') continue;
    // applyMaterial() can send just these two types, a float or a four-component vector; a
    // property declared as anything else, a sampler or a vec2 for instance, is left out of the
    // list.
    if (type != GL_FLOAT && type != GL_FLOAT_VEC4) continue;
    // The property id is worked out once here, from the full name with its underscore, so that
    // applying a material needs no string lookups. The last value tells applyMaterial() which of
    // the two getters and glUniform calls to use.
    p.materialUniforms.push_back({Material::propertyId(name), glGetUniformLocation(p.id, name), type == GL_FLOAT_VEC4});
  }
}

// Maps a material's keywords to variant bits: FRAME is 1 and PIXEL is 2, so a Glitch material with
// both enabled gives 3. The bits must agree with those that get() tests when it adds the defines.
// No material means no keywords, hence variant 0.
unsigned variantOf(ProgramKind kind, const Material* m) {
  // Surface features come in through surface(), not from keywords, so asking for Lit or Unlit by
  // material yields the plain variant without any feature.
  if (kind == ProgramKind::Lit || kind == ProgramKind::Unlit) return 0;
  if (kind != ProgramKind::Glitch || !m) return 0;
  return (m->isKeywordEnabled("FRAME") ? 1u : 0u) | (m->isKeywordEnabled("PIXEL") ? 2u : 0u);
}

}  // namespace

ShaderLibrary::~ShaderLibrary() { release(); }

// Pointers handed out by get() and surface() end here, so callers must ask again afterwards.
// Entries are dropped even when GL is no longer alive and the delete call is skipped; failed ones
// go too, which gives them a new attempt at the next request.
void ShaderLibrary::release() {
  for (auto& e : entries_)
    if (e.program.id && gl::alive()) glDeleteProgram(e.program.id);
  entries_.clear();
}

// The material serves only to choose the variant. Its tint and properties still have to be sent
// with applyMaterial() once the program is in use.
const Program* ShaderLibrary::get(ProgramKind kind, const Material* material) {
  return get(kind, variantOf(kind, material));
}

// Features that mean nothing without lighting are masked off first, so that unlit requests
// differing only in those share one program instead of building identical ones.
const Program* ShaderLibrary::surface(bool lit, unsigned features) {
  if (!lit) features &= kUnlitFeatures;
  return get(lit ? ProgramKind::Lit : ProgramKind::Unlit, features);
}

// Finds or builds the program for this pair; null when its build failed. The first request for a
// pair pays for compiling and linking in the middle of whatever the caller is doing, later ones
// only for the search.
const Program* ShaderLibrary::get(ProgramKind kind, unsigned variant) {
  // A failed entry counts as found, so a broken shader is built once and not again on every draw.
  for (auto& e : entries_)
    if (e.kind == kind && e.variant == variant) return e.failed ? nullptr : &e.program;
  std::vector<std::string> defines;
  // These defaults are the Canvas program, which is why its case below has nothing to do. Copy and
  // Glitch replace only the fragment source and the name, keeping the screen vertex shader.
  const char *vs = kScreenVertex, *fs = kCanvasFragment, *name = "canvas";
  switch (kind) {
    case ProgramKind::Lit:
    case ProgramKind::Unlit: {
      vs = kSurfaceVertex, fs = kSurfaceFragment, name = kind == ProgramKind::Lit ? "lit" : "unlit";
      if (kind == ProgramKind::Lit) defines.push_back("LIT");
      // The position in this list is the feature's bit number, so the order must match the
      // SurfaceFeature bits. A variant of 257 is bits 0 and 8, giving TEXTURE and FOG_LINEAR, with
      // LIT added above for the Lit kind.
      static const char* names[] = {"TEXTURE",      "VERTEX_COLOR", "NORMAL_MAP", "OCCLUSION_MAP",
                                    "EMISSION_MAP", "SPECULAR",     "SHADOW",     "FAST_GAMMA",
                                    "FOG_LINEAR",   "FOG_EXP",      "FOG_EXP2"};
      for (unsigned bit = 0; bit < std::size(names); ++bit)
        if (variant & (1u << bit)) defines.push_back(names[bit]);
      break;
    }
    case ProgramKind::Depth:
      vs = kDepthVertex, fs = kDepthFragment, name = "depth";
      break;
    case ProgramKind::Outline:
      vs = kOutlineVertex, fs = kOutlineFragment, name = "outline";
      break;
    case ProgramKind::Canvas:
      break;
    case ProgramKind::Copy:
      fs = kCopyFragment, name = "copy";
      break;
    case ProgramKind::Glitch:
      fs = kGlitchFragment, name = "glitch";
      // The same bits that variantOf() sets from the material's keywords.
      if (variant & 1u) defines.push_back("FRAME");
      if (variant & 2u) defines.push_back("PIXEL");
      break;
  }
  Entry e{kind, variant, {}, false};
  e.program.id = gl::buildProgram(name, vs, fs, defines);
  // An id of 0 marks the failure; the entry is still stored below, so the lookup above can answer
  // for it.
  e.failed = e.program.id == 0;
  if (!e.failed) {
    locate(e.program);
    // Texture units are fixed per sampler, so they are set once here; the program in use is
    // given back, since callers keep drawing with it.
    GLint inUse = 0;
    // glUniform1i writes to the program in use, so the new one has to be made current for a
    // moment.
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    glUseProgram(e.program.id);
    // Code that binds textures must use these same unit numbers. The shadow map in particular
    // needs a unit of its own: left at the default 0 it would share one with u_tex, and GL refuses
    // to draw when samplers of different types point at the same unit.
    const std::pair<GLint, int> units[] = {{e.program.tex, 0},
                                           {e.program.normalMap, 1},
                                           {e.program.occlusionMap, 2},
                                           {e.program.emissionMap, 3},
                                           {e.program.shadowMap, 4}};
    // 0 is a valid location; only -1 means that the variant has no such sampler.
    for (auto [location, unit] : units)
      if (location >= 0) glUniform1i(location, unit);
    glUseProgram(static_cast<GLuint>(inUse));
  }
  // The entry is moved from here on, so the result is read from the stored one.
  entries_.push_back(std::move(e));
  return entries_.back().failed ? nullptr : &entries_.back().program;
}

// Sends the tint and the material's own properties to this program, which must be the one in use.
// Without a material the tint is white, leaving the picture's colours as they are, and the other
// properties keep the values last set in the program.
void Program::applyMaterial(const Material* m) const {
  Color tint = m ? m->color : Color::white();
  // The tint is passed on unconverted. Programs without u_color, such as Depth and Canvas, have -1
  // here.
  if (color >= 0) glUniform4f(color, tint.r, tint.g, tint.b, tint.a);
  if (!m) return;
  // The list was made by locate() from the program, not the material, so a Glitch program asks for
  // _Amount as a float and _Pixel as a vector whichever properties the material has been given.
  for (const MaterialUniform& u : materialUniforms) {
    if (u.isVector) {
      Vector4 v = m->getVector(u.property);
      glUniform4f(u.location, v.x, v.y, v.z, v.w);
    } else {
      glUniform1f(u.location, m->getFloat(u.property));
    }
  }
}

}  // namespace hw
