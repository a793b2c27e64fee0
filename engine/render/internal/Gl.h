// The renderer's thin layer over OpenGL ES 3.0 / desktop GL 3.3 core (through libepoxy).
// Every GL object remembers the context generation it was made in, so objects that outlive
// their context (cached assets, static primitives) are never deleted through a dead one.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/internal/Clusters.h"

namespace hw {

namespace gl {
// The platform calls these when its context becomes current and just before it goes.
// The flat (2D) vertex: position xy in slot 0, uv in slot 2, colour rgba in slot 4, as the
// canvas and the full-screen passes use it, into the bound vertex array and buffer.
void setFlatVertexLayout(GLsizei stride);

void contextCreated();
void contextLost();
bool alive();
// A context is being made (the first scene may be loading on another thread meanwhile):
// pictures loaded until it is up start decoding when it is.
void expectContext(bool coming);
bool expected();
uint64_t generation();
bool isGles();
// The context rasterizes on the processor (Mesa's llvmpipe or softpipe): it holds what it is
// given in memory, binned by screen tile, until flushed.
bool softwareRasterizer();
// A GL object made in the current context is still usable.
inline bool current(uint64_t gen) { return alive() && gen == generation(); }

// Compiles a program from the bodies of two shaders; `defines` are added as #define lines.
// Returns 0 (with a diagnostic) when compiling or linking fails.
GLuint buildProgram(const char* name, const std::string& vertexBody, const std::string& fragmentBody,
                    const std::vector<std::string>& defines);
}  // namespace gl

class Texture {
 public:
  Texture(GLuint name, int w, int h) : id(name), width(w), height(h), generation(gl::generation()) {}
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  GLuint id;
  int width, height;  // of its largest level uploaded
  uint64_t generation;
  int dropped = 0;  // largest levels of its picture left out (see textureOf)
};

// Uploads RGBA8 pixels (bottom row first when flipRows is false: GL's order).
std::shared_ptr<Texture> uploadTexture(const unsigned char* rgba, int w, int h, bool flipRows, bool mipmaps,
                                       bool repeat = false);
// Uploads one byte of coverage a texel as a white texture with that alpha (a quarter of the
// memory of the same picture in RGBA8).
std::shared_ptr<Texture> uploadCoverage(const unsigned char* alpha, int w, int h);
// One white texel in the current context (null without one): an untextured surface samples it,
// so the textured program serves it too.
Texture* whiteTexture();
// The largest texture side uploaded; larger pictures are halved until they fit.
inline constexpr int kMaxTextureSize = 1024;
// A mipmapped texture's levels in GL's row order (bottom row first): the picture halved
// until it fits kMaxTextureSize, then each half of the one before down to 1 x 1. Processor
// work only, so a worker thread may make it ahead of the upload.
struct MipChain {
  struct Level {
    int width, height;
    std::vector<unsigned char> rgba;
  };
  std::vector<Level> levels;
};
MipChain mipChain(const unsigned char* rgba, int w, int h, bool flipRows);
// A level is left out only while it is at least this wide or high: a small picture keeps its
// detail, and saves little.
inline constexpr int kMinDroppedSize = 256;
// How many of the chain's largest levels `drop` leaves out: up to `drop`, each at least
// kMinDroppedSize on its longer side, never the last.
int droppedLevels(const MipChain& chain, int drop);
// Uploads the chain from the level droppedLevels(chain, drop) down.
std::shared_ptr<Texture> uploadMipChain(const MipChain& chain, bool repeat, int drop = 0);
// The sprite's texture in the current context, uploaded on first use with mipmaps; null
// without pixels, magenta when its picture file does not decode. `drop` of its largest levels
// may be left out (a picture drawn at half size never samples its largest); a texture
// uploaded with fewer left out than that serves as it is.
Texture* textureOf(const Sprite& sprite, int drop = 0);

struct Mesh::GpuCache {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool tangents = false, colors = false;  // the vertices carry them
  std::vector<MeshCluster> clusters;      // pieces of a large mesh, in index order (none: whole)
  uint64_t version = 0;
  uint64_t generation = 0;
  ~GpuCache();
};
// The mesh's buffers in the current context, uploaded when missing or changed.
const Mesh::GpuCache* gpuMesh(const Mesh& mesh);

}  // namespace hw
