// Pictures (PNG) load as sprites covering the whole image; their pixels are kept so the
// renderer can upload them to whichever GL context is current.
#include <cstring>

#include "engine/render/ImageFiles.h"
#include "engine/render/Sprite.h"

namespace hw {
namespace {

std::shared_ptr<Sprite> loadSprite(const std::string& fullPath) {
  int w = 0, h = 0;
  std::string error;
  unsigned char* p = images::loadPng(fullPath, w, h, error);
  if (!p) throw AssetError("picture \"" + fullPath + "\" cannot be loaded: " + error);
  auto s = std::make_shared<Sprite>();
  size_t bytes = static_cast<size_t>(w) * h * 4;
  std::shared_ptr<unsigned char[]> copy(new unsigned char[bytes]);
  std::memcpy(copy.get(), p, bytes);
  images::freeImage(p);
  s->pixels = copy;
  s->width = s->imageWidth = w;
  s->height = s->imageHeight = h;
  return s;
}

[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<Sprite>(loadSprite);
  return true;
}();

}  // namespace
}  // namespace hw
