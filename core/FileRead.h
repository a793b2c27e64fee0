// Reading a whole file the game was given, bounded: only a regular file no larger than the
// limit for its kind is read. A folder, a FIFO, a device (/dev/zero) or an oversized file is
// refused with a message at once, never read without end or waited on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace hw {

class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Size limits by kind of file, far above anything the game ships.
namespace file_limits {
constexpr std::uintmax_t kMiB = 1024 * 1024;
constexpr std::uintmax_t scene = 64 * kMiB;
constexpr std::uintmax_t settings = 1 * kMiB;
constexpr std::uintmax_t inputScript = 16 * kMiB;
constexpr std::uintmax_t contentData = 16 * kMiB;  // materials, clips, controllers, timelines
constexpr std::uintmax_t picture = 64 * kMiB;
constexpr std::uintmax_t model = 64 * kMiB;  // a glTF file and each buffer it names
constexpr std::uintmax_t sound = 128 * kMiB;
constexpr std::uintmax_t font = 32 * kMiB;
}  // namespace file_limits

// The bytes of `path`, or FileReadError "<path>: <what is wrong>"; `kind` names the file in
// the message ("scene file", "settings file"). A missing file is an error too: callers that
// allow one check fileExists first.
std::string readBoundedFile(const std::string& path, std::uintmax_t limit, const std::string& kind);

// The same read into a buffer that is never zero-filled first, for the large files parsed
// straight from their bytes (models).
struct FileBytes {
  std::unique_ptr<char[]> data;
  size_t size = 0;
};
FileBytes readBoundedBytes(const std::string& path, std::uintmax_t limit, const std::string& kind);

// Whether anything exists at `path` (of any type), without opening it.
bool fileExists(const std::string& path);

}  // namespace hw
