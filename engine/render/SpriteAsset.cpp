// Pictures (PNG, JPEG) load as sprites covering the whole image. Loading reads the file's
// header only, so a missing file or one that is no picture fails there, naming it; the file
// is read whole and decoded the first time its pixels are wanted (a headless run never
// decodes). With a GL context already up, a worker thread reads and decodes it at once and
// makes its texture levels, so the first frame finds them ready; one loaded while the context
// is being made starts when it is up.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <mutex>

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

Decoded decode(const std::string& file) {
  Decoded d;
  std::string bytes;
  try {
    bytes = readBoundedFile(file, file_limits::picture, "picture");
  } catch (const FileReadError& e) {
    d.error = e.what();
    return d;
  }
  unsigned char* p = images::decodeImage(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), d.width, d.height, d.error);
  if (p)
    d.pixels = std::shared_ptr<const unsigned char[]>(
        p, [](const unsigned char* q) { images::freeImage(const_cast<unsigned char*>(q)); });
  return d;
}

// The first bytes of a picture file, enough for the header of any PNG and of most JPEGs;
// anything but a regular file within the limit is left to readBoundedFile, which says
// what is wrong with it.
std::string head(const std::string& path, bool& whole) {
  constexpr size_t kHead = 64 * 1024;
  whole = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<std::uintmax_t>(st.st_size) <= file_limits::picture) {
    std::string bytes(std::min(kHead, static_cast<size_t>(st.st_size)), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
      ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got == bytes.size()) {
      whole = got == static_cast<size_t>(st.st_size);
      return bytes;
    }
  } else if (fd >= 0) {
    ::close(fd);
  }
  whole = true;
  return readBoundedFile(path, file_limits::picture, "picture");
}
}  // namespace

struct Sprite::Undecoded {
  std::string file;
  std::shared_future<Decoded> decoding;  // when decoding on a worker
  std::shared_ptr<const MipChain> mips;  // the worker's, until uploaded
  bool failed = false;
};

namespace {
// Pictures loaded (on the loading thread) while the context was being made; the lock also
// guards their `decoding`, which the main thread sets when the context is up while the
// loading thread may be reading a picture (a model's roughness map) itself.
std::mutex waitingLock;
std::vector<std::weak_ptr<Sprite::Undecoded>> waiting;

// The decoded picture, from the worker at it or decoded here; without pixels (said once,
// naming the file) when the file does not decode.
Decoded finish(const Sprite& sprite) {
  Sprite::Undecoded& u = *sprite.undecoded;
  std::shared_future<Decoded> decoding;
  {
    std::lock_guard<std::mutex> lock(waitingLock);
    decoding = std::move(u.decoding);
    u.decoding = {};
    std::erase_if(waiting, [&](const std::weak_ptr<Sprite::Undecoded>& w) { return w.lock().get() == &u; });
  }
  Decoded d = decoding.valid() ? decoding.get() : decode(u.file);
  if ((d.pixels || d.mips) && (d.width != sprite.imageWidth || d.height != sprite.imageHeight))
    d = {nullptr, 0, 0, "its pixels do not match the size in its header", nullptr};
  if (!d.pixels && !d.mips) {
    u.failed = true;
    diagnostic("render: picture \"" + u.file + "\" cannot be decoded: " + d.error + "; it is drawn magenta");
  }
  return d;
}
}  // namespace

const unsigned char* spritePixels(const Sprite& sprite) {
  if (sprite.pixels || !sprite.undecoded || sprite.undecoded->failed) return sprite.pixels.get();
  Decoded d = finish(sprite);
  // The worker kept only the levels, made for the upload: the pixels asked for here (a
  // material reading a map's mean) are decoded again.
  if (d.mips && !d.pixels && !sprite.undecoded->failed) d.pixels = decode(sprite.undecoded->file).pixels;
  sprite.pixels = std::move(d.pixels);
  if (d.mips) sprite.undecoded->mips = std::move(d.mips);
  return sprite.pixels.get();
}

std::shared_ptr<const MipChain> takeMipChain(const Sprite& sprite) {
  if (!sprite.undecoded || sprite.undecoded->failed) return nullptr;
  if (!sprite.undecoded->decoding.valid()) return std::move(sprite.undecoded->mips);
  // The levels hold the picture: its pixels are not kept beside them.
  Decoded d = finish(sprite);
  if (!d.mips) sprite.pixels = std::move(d.pixels);
  return d.mips;
}

void pixelsUploaded(const Sprite& sprite) {
  if (sprite.undecoded && !sprite.undecoded->failed) sprite.pixels.reset();
}

bool spriteUndecodable(const Sprite& sprite) { return sprite.undecoded && sprite.undecoded->failed; }

namespace {

std::shared_future<Decoded> decodeAhead(const std::string& file) {
  return std::async(std::launch::async,
                    [file] {
                      Decoded d = decode(file);
                      // The levels hold the picture: every picture of a scene waits for its
                      // first draw, so its pixels are not kept beside them.
                      if (d.pixels) {
                        d.mips = std::make_shared<MipChain>(mipChain(d.pixels.get(), d.width, d.height, true));
                        d.pixels.reset();
                      }
                      return d;
                    })
      .share();
}

}  // namespace

void decodeWaitingPictures() {
  std::lock_guard<std::mutex> lock(waitingLock);
  for (auto& w : waiting)
    if (auto u = w.lock(); u && gl::alive()) u->decoding = decodeAhead(u->file);
  waiting.clear();
}

namespace {

std::shared_ptr<Sprite> loadSprite(const std::string& fullPath) {
  int w = 0, h = 0;
  std::string error;
  bool ok = false;
  try {
    bool whole = false;
    std::string bytes = head(fullPath, whole);
    auto info = [&] {
      return images::imageInfo(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h, error);
    };
    // A JPEG may carry more than the head in front of its size.
    ok = info();
    if (!ok && !whole) {
      bytes = readBoundedFile(fullPath, file_limits::picture, "picture");
      error.clear();
      ok = info();
    }
  } catch (const FileReadError& e) {
    throw AssetError("picture \"" + fullPath + "\" cannot be loaded: " + e.what());
  }
  if (!ok) throw AssetError("picture \"" + fullPath + "\" cannot be loaded: " + error);
  auto s = std::make_shared<Sprite>();
  s->width = s->imageWidth = w;
  s->height = s->imageHeight = h;
  s->undecoded = std::make_shared<Sprite::Undecoded>();
  s->undecoded->file = fullPath;
  std::lock_guard<std::mutex> lock(waitingLock);
  if (gl::alive())
    s->undecoded->decoding = decodeAhead(fullPath);
  else if (gl::expected())
    waiting.push_back(s->undecoded);
  return s;
}

[[maybe_unused]] const bool registered = [] {
  assets::registerLoader<Sprite>(loadSprite);
  return true;
}();

}  // namespace
}  // namespace hw
