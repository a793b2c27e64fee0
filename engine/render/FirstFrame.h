// What the renderer does ahead of its first frame, while the window opens and the first scene
// loads on another thread.
#pragma once

namespace hw {

// Said before a GL context is made while a scene loads meanwhile: pictures loaded from now on
// start decoding on workers the moment the context is up (not at their first draw), so the
// first frame finds them ready. Said with false when no context came; a context going ends
// it too.
void expectGraphics(bool coming);

}  // namespace hw
