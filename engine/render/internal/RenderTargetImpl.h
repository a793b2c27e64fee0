// The GPU side of a render target: an off-screen colour texture with depth and stencil, or
// a rectangle of the window's own framebuffer.
#pragma once

#include "engine/render/RenderTarget.h"
#include "engine/render/internal/Gl.h"

namespace hw {

struct RenderTarget::Impl {
  GLuint fbo = 0, color = 0, depthStencil = 0;
  uint64_t generation = 0;
  bool screen = false;  // the window framebuffer, at (x, y)
  bool depth = false;   // has a depth and stencil buffer
  int x = 0, y = 0;
  bool written = false;  // something was drawn into it by blit since the last reset
  bool pending = false;  // an image pass's destination: made and cleared on the first blit into it
  ~Impl();
  void release();
};

struct RenderTargetAccess {
  // An off-screen target of this size (made or remade in the current context when needed;
  // without `gpu` only the size is kept, and a picture of another size let go), with depth and
  // stencil unless the picture is only ever copied into (an image pass's destination).
  static void prepareOffscreen(RenderTarget& t, int w, int h, bool gpu, bool depth = true);
  // A rectangle of the window's framebuffer.
  static void prepareScreen(RenderTarget& t, int x, int y, int w, int h);
  // Binds it for drawing with its whole area as the viewport.
  static void bind(RenderTarget& t);
};

}  // namespace hw
