/*
 * Records rectangles, pictures and text as textured triangles, then draws them over the finished
 * picture in flush. The drawing calls end in quad, which appends six vertices in screen pixels and
 * extends or opens a batch; depth testing is off, so later calls cover earlier ones. Batches hold
 * plain pointers, so their textures and materials must live until flush, which empties both lists.
 * wrapText needs only a canvas that can measure text.
 */
#include "engine/render/Canvas2D.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/internal/CanvasRenderer.h"
#include "engine/render/internal/Font.h"
#include "engine/render/internal/Shaders.h"

namespace hw {

// Uploaded on a font's first use and again when the stored texture belongs to an earlier GL
// context, whose texture names mean nothing in the current one.
Texture* CanvasRenderer::fontAtlas(const Font& f) {
  std::shared_ptr<Texture>& atlas = fontAtlases_[&f];
  if (!atlas || !gl::current(atlas->generation))
    atlas = uploadCoverage(f.atlasCoverage().data(), Font::kAtlasSize, Font::kAtlasSize);
  return atlas.get();
}

void CanvasRenderer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                          Texture* tex, const Material* material) {
  if (!tex) return;
  // Plain quads with the same texture join one draw call, while a quad with a material always
  // opens its own. Three letters from one atlas make one batch of 18 vertices; three material
  // quads make three batches of 6.
  if (batches_.empty() || batches_.back().texture != tex || batches_.back().material != material || material)
    batches_.push_back({tex, material, vertices_.size(), 0});
  const Vertex q[6] = {{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, {x1, y0, u1, v0, c.r, c.g, c.b, c.a},
                       {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y0, u0, v0, c.r, c.g, c.b, c.a},
                       {x1, y1, u1, v1, c.r, c.g, c.b, c.a}, {x0, y1, u0, v1, c.r, c.g, c.b, c.a}};
  vertices_.insert(vertices_.end(), q, q + 6);
  batches_.back().count += 6;
}

void CanvasRenderer::rect(const PixelRect& r, Color color) {
  if (!recording_) return;
  // The white texture lets a plain colour go through the same shader as pictures and text.
  quad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, color, whiteTexture(), nullptr);
}

void CanvasRenderer::image(const PixelRect& r, const Sprite& sprite, Color tint) {
  if (!recording_) return;
  quad(r.x, r.y, r.x + r.width, r.y + r.height, sprite.uv.x, sprite.uv.y, sprite.uv.z, sprite.uv.w, tint,
       textureOf(sprite), nullptr);
}

void CanvasRenderer::texture(const PixelRect& r, const Sprite& sprite, Material* material) {
  if (!recording_) return;
  // Surface materials only tint here; image-pass materials run their own shader.
  bool ownShader = material && (material->shader == ShaderKind::Copy || material->shader == ShaderKind::Glitch);
  // A surface material's colour is baked into the vertices and the material itself is not passed
  // on, so the quad can still join its neighbour's batch.
  Color tint = material && !ownShader ? material->color : Color::white();
  quad(r.x, r.y, r.x + r.width, r.y + r.height, sprite.uv.x, sprite.uv.y, sprite.uv.z, sprite.uv.w, tint,
       textureOf(sprite), ownShader ? material : nullptr);
}

float CanvasRenderer::textWidth(std::string_view s, float size, std::string_view font) {
  const Font* f = Font::named(font);
  // Without the font, each byte counts as half the line height, so layout still gets a plausible
  // width: four ASCII letters at size 20 measure 40.
  if (!f) return 0.5f * size * static_cast<float>(s.size());
  return f->width(s) * size / Font::kBakedSize;
}

void CanvasRenderer::text(const PixelRect& r, std::string_view s, float size, Color color, TextAlign align,
                          std::string_view font) {
  // Written as a negated comparison so that a NaN size is turned away too.
  if (!recording_ || s.empty() || !(size > 0)) return;
  const Font* f = Font::named(font);
  if (!f) return;
  Texture* atlas = fontAtlas(*f);
  if (!atlas) return;
  float scale = size / Font::kBakedSize;
  int lines = 1;
  for (char c : s) lines += c == '\n';
  // The block of lines is centred vertically; each line's baseline sits `ascent` below its top.
  float top = r.y + r.height * 0.5f + lines * size * 0.5f;
  // The descent is negative, so the difference is the full font height. In a box at y 0 of height
  // 100, two lines of size 20 start at top 70; with ascent 30 and descent -10 the baselines fall
  // at 55 and then 35.
  float baseline = top - (f->ascent() / (f->ascent() - f->descent())) * size;
  const float inv = 1.0f / Font::kAtlasSize;
  size_t i = 0;
  // The test includes the end of the string so that a trailing newline yields a last empty line,
  // in step with the count in `lines`.
  while (i <= s.size()) {
    size_t end = s.find('\n', i);
    if (end == std::string_view::npos) end = s.size();
    std::string_view line = s.substr(i, end - i);
    float w = f->width(line) * scale;
    float x = align == TextAlign::Left     ? r.x
              : align == TextAlign::Center ? r.x + (r.width - w) * 0.5f
                                           : r.x + r.width - w;
    for (size_t k = 0; k < line.size();) {
      // nextCodepoint moves k past the bytes it reads; the loop has no step of its own.
      const auto& g = f->glyph(nextCodepoint(line, k));
      float gx0 = x + g.xoff * scale, gx1 = gx0 + (g.x1 - g.x0) * scale;
      // yoff counts downwards from the baseline, so a yoff of -12 at scale 1 puts the glyph's top
      // 12 pixels above it.
      float gy1 = baseline - g.yoff * scale, gy0 = gy1 - (g.y1 - g.y0) * scale;
      // The atlas rows run top-down; its first row is uploaded as v = 0.
      if (g.x1 > g.x0) quad(gx0, gy0, gx1, gy1, g.x0 * inv, g.y1 * inv, g.x1 * inv, g.y0 * inv, color, atlas, nullptr);
      x += g.xadvance * scale;
    }
    baseline -= size;
    i = end + 1;
  }
}

void CanvasRenderer::releaseGpu() {
  // Names from a lost context are not deleted, since the same numbers may now belong to other
  // objects. Zeroing them makes the next flush create new ones, and the batches go too because
  // they may point at the atlases just dropped.
  if (gl::current(generation_)) {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
  }
  vao_ = vbo_ = 0;
  fontAtlases_.clear();
  vertices_.clear();
  batches_.clear();
}

void CanvasRenderer::flush(ShaderLibrary& shaders, int sw, int sh) {
  // The lists are emptied even when nothing can be drawn, or they would grow from frame to frame.
  if (vertices_.empty() || !gl::alive()) {
    vertices_.clear();
    batches_.clear();
    return;
  }
  if (!vao_ || !gl::current(generation_)) {
    generation_ = gl::generation();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // Both objects must be bound before the layout is set, because the vertex array records the
    // attributes against the buffer bound at that moment.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    gl::setFlatVertexLayout(stride);
  }
  // Pixels (bottom-left origin) to clip space.
  const float sx = 2.0f / static_cast<float>(sw > 0 ? sw : 1), sy = 2.0f / static_cast<float>(sh > 0 ? sh : 1);
  // Converted in place, so the vertices are good for one flush only. On a 1280-pixel screen, x 640
  // becomes 640 * 2 / 1280 - 1 = 0, the centre.
  for (auto& v : vertices_) {
    v.x = v.x * sx - 1;
    v.y = v.y * sy - 1;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, sw, sh);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives 0.5
  // + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  const Program* current = nullptr;
  for (auto& b : batches_) {
    const Program* p = nullptr;
    // The material is looked up now, not when the quad was recorded, so a shader kind changed in
    // between takes effect here.
    const Material* m = b.material;
    if (m && m->shader == ShaderKind::Glitch)
      p = shaders.get(ProgramKind::Glitch, m);
    else if (m && m->shader == ShaderKind::Copy)
      p = shaders.get(ProgramKind::Copy);
    else
      p = shaders.get(ProgramKind::Canvas);
    // A batch whose program is unavailable is left out and the rest still draw.
    if (!p) continue;
    if (p != current) glUseProgram(p->id);
    current = p;
    glUniform1i(p->tex, 0);
    p->applyMaterial(m);
    glBindTexture(GL_TEXTURE_2D, b.texture->id);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  vertices_.clear();
  batches_.clear();
}

// Fills lines greedily: with room for seven equal letters, "aaa bbb ccc" becomes "aaa bbb" and
// "ccc". Empty text gives one empty line, and so does a paragraph of nothing but spaces.
std::vector<std::string> wrapText(Canvas2D& canvas, std::string_view text, float width, float size,
                                  std::string_view font) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    size_t i = 0;
    bool any = false;
    while (i < paragraph.size()) {
      size_t wordStart = paragraph.find_first_not_of(' ', i);
      if (wordStart == std::string_view::npos) break;
      size_t wordEnd = paragraph.find(' ', wordStart);
      if (wordEnd == std::string_view::npos) wordEnd = paragraph.size();
      std::string_view word = paragraph.substr(wordStart, wordEnd - wordStart);
      // The spaces before the word stay with it on the same line only.
      std::string candidate = line + std::string(paragraph.substr(i, wordStart - i)) + std::string(word);
      // The first word of a line is taken without measuring, so a word that is too wide still gets
      // placed and the loop moves on.
      if (line.empty() || canvas.textWidth(candidate, size, font) <= width) {
        line = line.empty() ? std::string(word) : std::move(candidate);
      } else {
        lines.push_back(std::move(line));
        line = std::string(word);
      }
      any = true;
      i = wordEnd;
    }
    lines.push_back(any ? std::move(line) : std::string());
    start = end + 1;
  }
  return lines;
}

Canvas2D& canvas2D(World& world) { return world.system<RenderSystem>().canvas(); }

// The bottom edge is what the canvas wants: on a screen 720 high, top 10 and height 30 give y 680.
PixelRect fromTopLeft(World& world, float left, float top, float width, float height) {
  return {left, static_cast<float>(world.system<RenderSystem>().screenHeight()) - top - height, width, height};
}

}  // namespace hw
