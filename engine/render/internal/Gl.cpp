/*
 * Puts pictures and meshes into GL objects and keeps track of which context they belong to.
 * contextCreated and contextLost both advance a generation number; a Texture or GpuCache holds the
 * number it was made under, and comparing the two decides whether it can be used, must be uploaded
 * again or may be deleted. Pictures pass through mipChain, which is processor work only, and then
 * uploadMipChain; textureOf keeps the result on the sprite, as gpuMesh keeps its buffers on the
 * mesh. Without a live context the upload functions return null. Whatever calls GL here must run
 * on the thread where the context is current.
 */
#include "engine/render/internal/Gl.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "core/Log.h"
#include "engine/render/internal/Images.h"

namespace hw {

namespace {
// Plain globals (no destructors), so objects freed during static destruction can still ask.
// Atomic: a scene may load on a worker thread while the platform makes the context.
std::atomic<bool> contextAlive = false, contextExpected = false;
// Advanced on creation and on loss: the first context is 1, its loss makes 2, the next context is
// 3. No live context has number 0, so a Mesh::GpuCache still holding its default generation
// deletes nothing.
std::atomic<uint64_t> contextGeneration = 0;
bool contextIsGles = true;
bool contextIsSoftware = false;
}  // namespace

namespace gl {

// The context must already be current, since the renderer name is read from it. contextAlive is
// set only after the other facts are stored, so code that sees alive() turn true finds them
// settled.
void contextCreated() {
  ++contextGeneration;
  contextIsGles = !epoxy_is_desktop_gl();
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString may return null, from which a std::string must not be built.
  const std::string name = renderer ? renderer : "";
  contextIsSoftware = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
  contextAlive = true;
  decodeWaitingPictures();
}

// Deletes no GL objects: their names go with the context. Their owners' destructors find the
// generation stale and skip their own deletes.
void contextLost() {
  contextAlive = false;
  contextExpected = false;
  ++contextGeneration;
}

bool alive() { return contextAlive; }
void expectContext(bool coming) { contextExpected = coming; }
bool expected() { return contextExpected; }
uint64_t generation() { return contextGeneration; }
bool isGles() { return contextIsGles; }
bool softwareRasterizer() { return contextIsSoftware; }

// Returns a shader the caller must delete, or 0 once the driver's log has been reported and the
// failed shader deleted.
static GLuint compile(const char* name, GLenum kind, const std::string& source) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    // The buffer starts zeroed and its last byte is held back, so the text ends properly even if
    // the driver writes nothing.
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    diagnostic(std::string("render: shader \"") + name + "\" does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The bodies must not carry a #version line, because the header put before them has it and GLSL
// wants it first. A define is given as name and value: "COUNT 4" becomes "#define COUNT 4".
GLuint buildProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody,
                    const std::vector<std::string>& defines) {
  std::string header =
      isGles() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
  for (auto& d : defines) header += "#define " + d + "\n";
  GLuint vs = compile(name, GL_VERTEX_SHADER, header + vertexBody);
  GLuint fs = compile(name, GL_FRAGMENT_SHADER, header + fragmentBody);
  // Both shaders are compiled before this test, so one run reports the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Attribute slots are fixed for every program, so one vertex layout serves all.
  glBindAttribLocation(p, 0, "a_pos");
  glBindAttribLocation(p, 1, "a_normal");
  glBindAttribLocation(p, 2, "a_uv");
  glBindAttribLocation(p, 3, "a_smooth");
  glBindAttribLocation(p, 4, "a_color");
  glBindAttribLocation(p, 5, "a_tangent");
  glBindAttribLocation(p, 6, "a_vertexColor");
  // Attribute slots take effect only at linking, so the bindings above have to come first.
  glLinkProgram(p);
  // A shader attached to a program is only marked here; GL frees it when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
    diagnostic(std::string("render: shader \"") + name + "\" does not link: " + log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace gl

Texture::~Texture() {
  // After a context change the same number may name another texture in the new context, and
  // deleting it would destroy that one.
  if (gl::current(generation)) glDeleteTextures(1, &id);
}

namespace {
// Halves an RGBA8 picture (2x2 boxes; an odd last row or column is dropped).
std::vector<unsigned char> halved(const unsigned char* px, int& w, int& h) {
  // A side of 5 becomes 2 and its fifth column is never read; a side of 1 stays 1.
  int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
  std::vector<unsigned char> out(static_cast<size_t>(hw) * hh * 4);
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < hw; ++x)
      for (int c = 0; c < 4; ++c) {
        // The clamp matters for a side of 1, where 2 * x + 1 would lie outside the picture; the
        // single row or column is then counted twice.
        auto at = [&](int xx, int yy) {
          return px[(static_cast<size_t>(std::min(yy, h - 1)) * w + std::min(xx, w - 1)) * 4 + c];
        };
        int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
        // Adding 2 rounds to nearest: 1 + 2 + 2 + 2 = 7 gives 9 / 4 = 2, where 7 / 4 would give 1.
        out[(static_cast<size_t>(y) * hw + x) * 4 + c] = static_cast<unsigned char>((sum + 2) / 4);
      }
  // Changed only now, because the loops above index the source by its old size.
  w = hw;
  h = hh;
  return out;
}
}  // namespace

namespace {
// Leaves the new texture bound, so the caller's glTexImage2D calls fill it.
GLuint newTexture(bool repeat, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are tightly packed. At GL's default alignment of 4, a coverage row 5 texels wide would be
  // read as 8 bytes and the picture would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // With the mipmap filter a texture is incomplete until it has every level down to 1 x 1, so
  // `mipmaps` may be true only when the caller uploads them all.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  return id;
}
}  // namespace

// A 3000 x 2000 picture is halved to 1500 x 1000 and then 750 x 500, which becomes level 0; nine
// smaller levels follow, down to 1 x 1. Null pixels or an empty size give a chain without levels,
// which uploadMipChain answers with null.
MipChain mipChain(const unsigned char* rgba, int w, int h, bool flipRows) {
  MipChain chain;
  if (!rgba || w <= 0 || h <= 0) return chain;
  // Pictures larger than a phone should hold are halved until they fit.
  std::vector<unsigned char> fitted;
  while (w > kMaxTextureSize || h > kMaxTextureSize) {
    // From the second round on, rgba points into `fitted`. That works because halved finishes a
    // separate vector before the assignment replaces the old one.
    fitted = halved(rgba, w, h);
    rgba = fitted.data();
  }
  std::vector<unsigned char> first(static_cast<size_t>(w) * h * 4);
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(&first[static_cast<size_t>(flipRows ? h - 1 - y : y) * row], rgba + y * row, row);
  chain.levels.push_back({w, h, std::move(first)});
  // The smaller levels are made here, not by glGenerateMipmap: a software driver builds a
  // blit pipeline for its first call, which cost more than all of a first frame's uploads.
  while (w > 1 || h > 1) {
    std::vector<unsigned char> next = halved(chain.levels.back().rgba.data(), w, h);
    // halved has already reduced w and h, so they are the size of the new level.
    chain.levels.push_back({w, h, std::move(next)});
  }
  return chain;
}

// For a 1024 x 512 chain, a drop of 5 gives 3: the levels 1024, 512 and 256 wide go, and the one
// 128 wide is too small to leave out. An empty chain gives 0.
int droppedLevels(const MipChain& chain, int drop) {
  int n = 0;
  while (n < drop && static_cast<size_t>(n) + 1 < chain.levels.size() &&
         std::max(chain.levels[static_cast<size_t>(n)].width, chain.levels[static_cast<size_t>(n)].height) >=
             kMinDroppedSize)
    ++n;
  return n;
}

std::shared_ptr<Texture> uploadMipChain(const MipChain& chain, bool repeat, int drop) {
  if (!gl::alive() || chain.levels.empty()) return nullptr;
  const size_t first = static_cast<size_t>(droppedLevels(chain, drop));
  GLuint id = newTexture(repeat, true);
  for (size_t i = first; i < chain.levels.size(); ++i) {
    const MipChain::Level& l = chain.levels[i];
    // GL's base level is 0, so the first level kept takes that number and the rest follow without
    // a gap.
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i - first), GL_RGBA8, l.width, l.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, l.rgba.data());
  }
  auto texture = std::make_shared<Texture>(id, chain.levels[first].width, chain.levels[first].height);
  // The number really left out, not the number asked for, since textureOf compares it with later
  // requests.
  texture->dropped = static_cast<int>(first);
  return texture;
}

std::shared_ptr<Texture> uploadTexture(const unsigned char* rgba, int w, int h, bool flipRows, bool mipmaps,
                                       bool repeat) {
  if (!gl::alive() || !rgba || w <= 0 || h <= 0) return nullptr;
  // Only this path halves pictures beyond kMaxTextureSize; without mipmaps the picture goes up at
  // the size given.
  if (mipmaps) return uploadMipChain(mipChain(rgba, w, h, flipRows), repeat);
  std::vector<unsigned char> flipped;
  if (flipRows) {
    flipped.resize(static_cast<size_t>(w) * h * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row], rgba + y * row, row);
    rgba = flipped.data();
  }
  GLuint id = newTexture(repeat, false);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return std::make_shared<Texture>(id, w, h);
}

std::shared_ptr<Texture> uploadCoverage(const unsigned char* alpha, int w, int h) {
  if (!gl::alive() || !alpha || w <= 0 || h <= 0) return nullptr;
  GLuint id = newTexture(false, false);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
  // Only the red channel is stored, and sampling turns it into alpha: a byte of 128 reads as (1,
  // 1, 1, 0.502).
  const GLint white[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, white[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, white[1]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, white[2]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, white[3]);
  return std::make_shared<Texture>(id, w, h);
}

Texture* whiteTexture() {
  static std::shared_ptr<Texture> white;
  if (!gl::alive()) return nullptr;
  // A texture left from an earlier context is replaced here. The static keeps ownership, so
  // callers must not delete the pointer or hold it across a context change.
  if (!white || !gl::current(white->generation)) {
    const unsigned char texel[4] = {255, 255, 255, 255};
    white = uploadTexture(texel, 1, 1, false, false);
  }
  return white.get();
}

// The sprite owns the texture returned. A later call with a smaller `drop` may replace it, so
// callers should ask again rather than keep the pointer.
Texture* textureOf(const Sprite& sprite, int drop) {
  if (!gl::alive()) return nullptr;
  // One uploaded with more of its levels than asked for serves; one with fewer is uploaded
  // again (the quality went up, or the interface draws a picture the scene drew first).
  if (sprite.texture && gl::current(sprite.texture->generation) && sprite.texture->dropped <= drop)
    return sprite.texture.get();
  // Made ahead by the worker that decoded the picture, when one did.
  if (std::shared_ptr<const MipChain> chain = takeMipChain(sprite)) {
    sprite.texture = uploadMipChain(*chain, sprite.repeat, drop);
    pixelsUploaded(sprite);
    return sprite.texture.get();
  }
  const unsigned char* px = spritePixels(sprite);
  if (!px && spriteUndecodable(sprite)) {
    // A picture whose file does not decode shows as plain magenta, so it is seen and found.
    static const unsigned char magenta[4] = {255, 0, 255, 255};
    // Its `dropped` stays 0, so it satisfies later requests and the picture is not tried again in
    // this context.
    sprite.texture = uploadTexture(magenta, 1, 1, false, false, sprite.repeat);
    return sprite.texture.get();
  }
  // Nothing is stored on the sprite here, so the next call tries again.
  if (!px || sprite.imageWidth <= 0 || sprite.imageHeight <= 0) return nullptr;
  // Sprite pixels are stored top row first, as image files are.
  sprite.texture = uploadMipChain(mipChain(px, sprite.imageWidth, sprite.imageHeight, true), sprite.repeat, drop);
  pixelsUploaded(sprite);
  return sprite.texture.get();
}

Mesh::GpuCache::~GpuCache() {
  if (!gl::current(generation)) return;
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
}

namespace {
// Positions match only when exactly equal; vertices a rounding error apart are not averaged
// together.
struct PositionKey {
  float x, y, z;
  bool operator==(const PositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    uint32_t a, b, c;
    std::memcpy(&a, &k.x, 4);
    std::memcpy(&b, &k.y, 4);
    std::memcpy(&c, &k.z, 4);
    return (a * 73856093u) ^ (b * 19349663u) ^ (c * 83492791u);
  }
};
// A direction, made unit length, as signed normalized 10:10:10, with w (-1, 0 or 1) in the
// top two bits.
uint32_t packNormal(Vector3 n, int w) {
  // A zero vector stays zero, as it has no length to divide by.
  if (n.sqrMagnitude() > 0) n = n.normalized();
  auto q = [](float x) {
    // 1 becomes 511 and -1 becomes -511, whose low ten bits are 513. Without the mask, the sign
    // bits of a negative value would spill into the fields above.
    return static_cast<uint32_t>(static_cast<int32_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 511)) & 0x3FF);
  };
  return q(n.x) | q(n.y) << 10 | q(n.z) << 20 | (static_cast<uint32_t>(w) & 3u) << 30;
}
}  // namespace

const Mesh::GpuCache* gpuMesh(const Mesh& mesh) {
  if (!gl::alive()) return nullptr;
  // The cache serves only while both the context and the mesh's version are those it was built
  // from.
  if (mesh.gpu && gl::current(mesh.gpu->generation) && mesh.gpu->version == mesh.version()) return mesh.gpu.get();

  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& tan = mesh.tangents();
  const auto& col = mesh.colors();
  // Tangents and colours are used only when there is one for every vertex. Normals and uv are
  // instead filled in vertex by vertex where their lists are short.
  const bool tangents = tan.size() == v.size() && !v.empty(), colors = col.size() == v.size() && !v.empty();
  // The outline rim pushes vertices out along normals averaged over every vertex at the same
  // place, so a flat-shaded box grows as one piece instead of splitting at its corners.
  std::unordered_map<PositionKey, Vector3, PositionHash> smooth;
  // Sums are enough, since packNormal makes them unit length: a box corner's (1, 1, 1) packs as
  // 295 on each axis.
  for (size_t i = 0; i < v.size(); ++i) smooth[{v[i].x, v[i].y, v[i].z}] += i < n.size() ? n[i] : Vector3{};
  // Position and uv in floats; the normal, the smoothed normal and the tangent as signed
  // 10:10:10:2 and the colour as four bytes (28 to 36 bytes a vertex instead of 44 to 76).
  const size_t stride = 28 + (tangents ? 4 : 0) + (colors ? 4 : 0);
  std::vector<unsigned char> data(v.size() * stride);
  for (size_t i = 0; i < v.size(); ++i) {
    unsigned char* out = &data[i * stride];
    const Vector2 t = i < uv.size() ? uv[i] : Vector2{};
    const float pos[3] = {v[i].x, v[i].y, v[i].z}, texcoord[2] = {t.x, t.y};
    const uint32_t normal = packNormal(i < n.size() ? n[i] : Vector3{0, 1, 0}, 0);
    const uint32_t smoothed = packNormal(smooth[{v[i].x, v[i].y, v[i].z}], 0);
    std::memcpy(out, pos, 12);
    std::memcpy(out + 12, &normal, 4);
    std::memcpy(out + 16, texcoord, 8);
    std::memcpy(out + 24, &smoothed, 4);
    size_t next = 28;
    if (tangents) {
      // Only the sign of w is kept, and zero counts as positive.
      const uint32_t tangent = packNormal({tan[i].x, tan[i].y, tan[i].z}, tan[i].w < 0 ? -1 : 1);
      std::memcpy(out + next, &tangent, 4);
      next += 4;
    }
    if (colors) {
      const float c[4] = {col[i].r, col[i].g, col[i].b, col[i].a};
      for (int k = 0; k < 4; ++k)
        out[next + k] = static_cast<unsigned char>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
    }
  }
  std::vector<uint32_t> indices;
  const auto& tri = mesh.triangles();
  indices.reserve(tri.size());
  bool dropped = false;
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    // GL would read outside the vertex buffer for such an index, so the whole triangle is left
    // out.
    if (tri[i] >= v.size() || tri[i + 1] >= v.size() || tri[i + 2] >= v.size()) {
      dropped = true;
      continue;
    }
    indices.insert(indices.end(), {tri[i], tri[i + 1], tri[i + 2]});
  }
  if (dropped || tri.size() % 3)
    diagnostic("render: mesh \"" + mesh.path + "\" has triangles outside its vertex list; they are not drawn");

  auto cache = std::make_shared<Mesh::GpuCache>();
  cache->clusters = clusterTriangles(v, indices, mesh.submeshes());
  cache->generation = gl::generation();
  cache->version = mesh.version();
  cache->indexCount = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &cache->vao);
  glGenBuffers(1, &cache->vbo);
  glGenBuffers(1, &cache->ibo);
  // Bound before the buffers, because the vertex array records the index buffer and the attribute
  // pointers set while it is bound.
  glBindVertexArray(cache->vao);
  glBindBuffer(GL_ARRAY_BUFFER, cache->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size()), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cache->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  cache->tangents = tangents;
  cache->colors = colors;
  auto attrib = [&](GLuint slot, int count, GLenum type, bool normalized, size_t offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, count, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
  };
  attrib(0, 3, GL_FLOAT, false, 0);
  attrib(1, 4, GL_INT_2_10_10_10_REV, true, 12);
  attrib(2, 2, GL_FLOAT, false, 16);
  attrib(3, 4, GL_INT_2_10_10_10_REV, true, 24);
  if (tangents) attrib(5, 4, GL_INT_2_10_10_10_REV, true, 28);
  if (colors) attrib(6, 4, GL_UNSIGNED_BYTE, true, tangents ? 32 : 28);
  // Unbound so that a later index buffer binding does not change this mesh's vertex array.
  glBindVertexArray(0);
  // Releases the mesh's hold on any earlier cache, whose destructor deletes its buffers if they
  // belong to this context.
  mesh.gpu = cache;
  // What a file holds can be read again for another context; until then the GPU copy serves.
  mesh.releaseLists();
  return cache.get();
}

// A vertex starts with eight floats, x y u v r g b a, so stride is in bytes and at least 32. The
// slots are those buildProgram gives a_pos, a_uv and a_color.
void gl::setFlatVertexLayout(GLsizei stride) {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
}

}  // namespace hw
