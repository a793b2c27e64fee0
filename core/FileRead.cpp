#include "core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string readBoundedFile(const std::string& path, std::uintmax_t limit, const std::string& kind) {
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
  std::string bytes;
  bytes.resize(static_cast<size_t>(size));
  size_t got = 0;
  // Read to the end, even if the file grew meanwhile, but never past the limit. The file's
  // end is found with a small read on the stack, so the usual file is read without growing
  // (and zero-filling) the string.
  char probe[4096];
  for (;;) {
    const bool full = got == bytes.size();
    char* to = full ? probe : bytes.data() + got;
    size_t room = full ? sizeof probe : bytes.size() - got;
    ssize_t n = ::read(d.fd, to, room);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw fail(std::strerror(errno));
    }
    if (n == 0) break;
    if (full) {
      bytes.append(probe, static_cast<size_t>(n));
      if (bytes.size() > limit) throw fail("it grew past the " + kind + " limit of " + sizeText(limit));
    }
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  if (got > limit) throw fail("it grew past the " + kind + " limit of " + sizeText(limit));
  return bytes;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace hw
