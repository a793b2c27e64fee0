#include "core/Log.h"

#include <algorithm>

namespace hw {

TextSink::~TextSink() {
  if (file_) std::fclose(file_);
}

void TextSink::write(std::string_view line) {
  if (capturing_) {
    lines_.emplace_back(line);
    return;
  }
  std::FILE* out = file_ ? file_ : stream_;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
  std::fflush(out);
}

bool TextSink::openFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

bool TextSink::contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

size_t TextSink::count(std::string_view line) const {
  return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), line));
}

TextSink& gameLog() {
  static TextSink sink(stdout);
  return sink;
}

TextSink& diagnostics() {
  static TextSink sink(stderr);
  return sink;
}

}  // namespace hw
