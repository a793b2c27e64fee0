/*
 * Passes the notice on, sparing callers the internal GL header.
 */
#include "engine/render/FirstFrame.h"

#include "engine/render/internal/Gl.h"

namespace hw {

void expectGraphics(bool coming) { gl::expectContext(coming); }

}  // namespace hw
