// The canvas: draws are queued during the frame and flushed in one go onto the window
// after the 3D picture, in call order. Without a GL context it queues nothing.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/internal/Gl.h"

namespace hw {

class Font;
class ShaderLibrary;

class CanvasRenderer : public Canvas2D {
 public:
  void rect(const PixelRect& r, Color color) override;
  void image(const PixelRect& r, const Sprite& sprite, Color tint) override;
  void text(const PixelRect& r, std::string_view text, float size, Color color, TextAlign align,
            std::string_view font) override;
  float textWidth(std::string_view text, float size, std::string_view font) override;
  void texture(const PixelRect& r, const Sprite& sprite, Material* material) override;

  void setRecording(bool on) { recording_ = on; }
  // Draws everything queued onto the bound framebuffer of this size, then empties the queue.
  void flush(ShaderLibrary& shaders, int screenWidth, int screenHeight);
  void releaseGpu();
  size_t queuedQuads() const { return vertices_.size() / 6; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  struct Batch {
    Texture* texture;
    const Material* material;
    size_t first, count;
  };
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c, Texture* tex,
            const Material* material);
  Texture* fontAtlas(const Font& font);

  bool recording_ = false;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::map<const Font*, std::shared_ptr<Texture>> fontAtlases_;
  GLuint vao_ = 0, vbo_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace hw
