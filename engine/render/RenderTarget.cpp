/*
 * Makes, reuses and binds the GL objects behind an image, which is either an off-screen
 * framebuffer or a rectangle of the default one. A prepare call picks the kind and size, and bind
 * then sends drawing there. The objects belong to the context generation they were made in, so a
 * new context means making them again.
 */
#include "engine/render/RenderTarget.h"

#include "core/Log.h"
#include "engine/render/internal/RenderTargetImpl.h"

namespace hw {

RenderTarget::RenderTarget() : impl_(std::make_unique<Impl>()) {}
RenderTarget::~RenderTarget() = default;

RenderTarget::Impl::~Impl() { release(); }

// Names from an earlier context are only zeroed: in the present one the same numbers may belong to
// other objects.
void RenderTarget::Impl::release() {
  if (gl::current(generation)) {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
  }
  fbo = color = depthStencil = 0;
}

void RenderTargetAccess::prepareOffscreen(RenderTarget& t, int w, int h, bool gpu, bool depth) {
  w = w < 1 ? 1 : w;
  h = h < 1 ? 1 : h;
  auto& i = *t.impl_;
  i.screen = false;
  // Sizes are clamped first, so a repeated 0x0 request matches the stored 1x1 and reuses the
  // image, old contents included.
  bool fresh = i.fbo && gl::current(i.generation) && t.width_ == w && t.height_ == h && i.depth == depth;
  t.width_ = w;
  t.height_ = h;
  if (fresh) return;
  i.release();
  i.depth = depth;
  // The size is already stored, so width() and height() answer without a GPU too.
  if (!gpu || !gl::alive()) return;
  i.generation = gl::generation();
  glGenTextures(1, &i.color);
  glBindTexture(GL_TEXTURE_2D, i.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The texture has one level, and GL's default minifying filter would need mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  i.depth = depth;
  if (depth) {
    glGenRenderbuffers(1, &i.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, i.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  }
  glGenFramebuffers(1, &i.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, i.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, i.color, 0);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, i.depthStencil);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    diagnostic("render: an off-screen image of " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTargetAccess::prepareScreen(RenderTarget& t, int x, int y, int w, int h) {
  auto& i = *t.impl_;
  i.release();
  i.screen = true;
  i.x = x;
  i.y = y;
  t.width_ = w;
  t.height_ = h;
}

void RenderTargetAccess::bind(RenderTarget& t) {
  auto& i = *t.impl_;
  glBindFramebuffer(GL_FRAMEBUFFER, i.screen ? 0 : i.fbo);
  if (i.screen) {
    glViewport(i.x, i.y, t.width_, t.height_);
    // glClear ignores the viewport; with the scissor test on, the scissor keeps it inside the
    // rectangle.
    glScissor(i.x, i.y, t.width_, t.height_);
  } else {
    glViewport(0, 0, t.width_, t.height_);
    glScissor(0, 0, t.width_, t.height_);
  }
}

}  // namespace hw
