// Pictures (PNG, JPEG) load as sprites covering the whole image. Loading reads the file and
// its header only, so a missing file or one that is no picture fails there, naming it; the
// pixels are decoded the first time they are wanted (a headless run never decodes). With a
// GL context already up, they are decoded at once on a worker thread instead, so the first
// frame finds them ready.
#include <future>

#include "core/FileRead.h"
#include "core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/internal/Gl.h"
#include "engine/render/internal/Images.h"

namespace hw {

namespace {
struct Decoded {
  std::shared_ptr<const unsigned char[]> pixels;
  int width = 0, height = 0;
  std::string error;
  std::shared_ptr<const MipChain> mips;  // made by a worker, for the upload
};

Decoded decode(const std::string& bytes) {
  Decoded d;
  unsigned char* p = images::decodeImage(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), d.width, d.height, d.error);
  if (p)
    d.pixels = std::shared_ptr<const unsigned char[]>(
        p, [](const unsigned char* q) { images::freeImage(const_cast<unsigned char*>(q)); });
  return d;
}
}  // namespace

struct Sprite::Undecoded {
  std::string file;
  std::shared_ptr<const std::string> bytes;  // until decoded
  std::shared_future<Decoded> decoding;      // when decoding on a worker
  std::shared_ptr<const MipChain> mips;      // the worker's, until uploaded
  bool failed = false;
};

const unsigned char* spritePixels(const Sprite& sprite) {
  if (sprite.pixels || !sprite.undecoded) return sprite.pixels.get();
  Sprite::Undecoded& u = *sprite.undecoded;
  if (u.failed) return nullptr;
  Decoded d = u.decoding.valid() ? u.decoding.get() : decode(*u.bytes);
  u.bytes.reset();
  u.decoding = {};
  if (d.pixels && (d.width != sprite.imageWidth || d.height != sprite.imageHeight))
    d = {nullptr, 0, 0, "its pixels do not match the size in its header", nullptr};
  if (!d.pixels) {
    u.failed = true;
    diagnostic("render: picture \"" + u.file + "\" cannot be decoded: " + d.error + "; it is drawn magenta");
    return nullptr;
  }
  sprite.pixels = std::move(d.pixels);
  if (d.mips)
    u.mips = std::move(d.mips);
  else
    sprite.undecoded.reset();
  return sprite.pixels.get();
}

std::shared_ptr<const MipChain> takeMipChain(const Sprite& sprite) {
  if (!spritePixels(sprite) || !sprite.undecoded) return nullptr;
  std::shared_ptr<const MipChain> mips = std::move(sprite.undecoded->mips);
  sprite.undecoded.reset();
  return mips;
}

bool spriteUndecodable(const Sprite& sprite) { return sprite.undecoded && sprite.undecoded->failed; }

namespace {

std::shared_ptr<Sprite> loadSprite(const std::string& fullPath) {
  std::shared_ptr<const std::string> bytes;
  try {
    bytes = std::make_shared<const std::string>(readBoundedFile(fullPath, file_limits::picture, "picture"));
  } catch (const FileReadError& e) {
    throw AssetError("picture \"" + fullPath + "\" cannot be loaded: " + e.what());
  }
  int w = 0, h = 0;
  std::string error;
  if (!images::imageInfo(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), w, h, error))
    throw AssetError("picture \"" + fullPath + "\" cannot be loaded: " + error);
  auto s = std::make_shared<Sprite>();
  s->width = s->imageWidth = w;
  s->height = s->imageHeight = h;
  s->undecoded = std::make_shared<Sprite::Undecoded>();
  s->undecoded->file = fullPath;
  s->undecoded->bytes = bytes;
  if (gl::alive())
    s->undecoded->decoding = std::async(std::launch::async, [bytes] {
                               Decoded d = decode(*bytes);
                               if (d.pixels)
                                 d.mips = std::make_shared<MipChain>(mipChain(d.pixels.get(), d.width, d.height, true));
                               return d;
                             }).share();
  return s;
}

[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<Sprite>(loadSprite);
  return true;
}();

}  // namespace
}  // namespace hw
