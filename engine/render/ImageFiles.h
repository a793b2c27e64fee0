// Picture files (PNG) written through stb inside the renderer's library; reading them is the
// sprite loader's (SpriteAsset.cpp).
#pragma once

#include <string>

namespace hw::images {

void freeImage(unsigned char* p);
bool writePng(const std::string& path, int w, int h, const unsigned char* rgbaTopRowFirst);

}  // namespace hw::images
