#include "core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hw {

namespace {

std::string sizeText(std::uintmax_t bytes) {
  if (bytes >= file_limits::kMiB && bytes % file_limits::kMiB == 0)
    return std::to_string(bytes / file_limits::kMiB) + " MB";
  return std::to_string(bytes) + " bytes";
}

const char* typeName(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

namespace {

// The string: sized before the read (zero-filled), grown by what a file that grew meanwhile adds.
struct StringBuffer {
  std::string bytes;
  void start(size_t size) { bytes.resize(size); }
  char* data() { return bytes.data(); }
  size_t size() const { return bytes.size(); }
  void append(const char* from, size_t n) { bytes.append(from, n); }
  void end(size_t got) { bytes.resize(got); }
};

// The bytes never zero-filled: the read itself writes each of them first.
struct UninitBuffer {
  FileBytes out;
  size_t room = 0;
  void start(size_t size) {
    out.data = std::make_unique_for_overwrite<char[]>(size);
    room = out.size = size;
  }
  char* data() { return out.data.get(); }
  size_t size() const { return out.size; }
  void append(const char* from, size_t n) {
    if (out.size + n > room) {
      size_t grown = std::max(out.size + n, room * 2);
      auto bigger = std::make_unique_for_overwrite<char[]>(grown);
      if (out.size) std::memcpy(bigger.get(), out.data.get(), out.size);
      out.data = std::move(bigger);
      room = grown;
    }
    std::memcpy(out.data.get() + out.size, from, n);
    out.size += n;
  }
  void end(size_t got) { out.size = got; }
};

template <class Buffer>
void readBounded(const std::string& path, std::uintmax_t limit, const std::string& kind, Buffer& buffer) {
  auto fail = [&](const std::string& problem) -> FileReadError {
    return FileReadError(path + ": cannot read the " + kind + ": " + problem);
  };
  // Non-blocking, so opening a FIFO with no writer returns at once; the type is checked on
  // the open descriptor, so the file cannot be swapped between the check and the read.
  Descriptor d{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (d.fd < 0) throw fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(d.fd, &st) != 0) throw fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw fail(std::string("it is ") + typeName(st.st_mode) + ", not a regular file");
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (size > limit) throw fail("it is " + sizeText(size) + ", over the " + kind + " limit of " + sizeText(limit));
  buffer.start(static_cast<size_t>(size));
  size_t got = 0;
  // Read to the end, even if the file grew meanwhile, but never past the limit. The file's
  // end is found with a small read on the stack, so the usual file is read without growing
  // the buffer.
  char probe[4096];
  for (;;) {
    const bool full = got == buffer.size();
    char* to = full ? probe : buffer.data() + got;
    size_t room = full ? sizeof probe : buffer.size() - got;
    ssize_t n = ::read(d.fd, to, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw fail(std::strerror(errno));
    }
    if (n == 0) break;
    if (full) {
      buffer.append(probe, static_cast<size_t>(n));
      if (buffer.size() > limit) throw fail("it grew past the " + kind + " limit of " + sizeText(limit));
    }
    got += static_cast<size_t>(n);
  }
  buffer.end(got);
  if (got > limit) throw fail("it grew past the " + kind + " limit of " + sizeText(limit));
}

}  // namespace

std::string readBoundedFile(const std::string& path, std::uintmax_t limit, const std::string& kind) {
  StringBuffer buffer;
  readBounded(path, limit, kind, buffer);
  return std::move(buffer.bytes);
}

FileBytes readBoundedBytes(const std::string& path, std::uintmax_t limit, const std::string& kind) {
  UninitBuffer buffer;
  readBounded(path, limit, kind, buffer);
  return std::move(buffer.out);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace hw
