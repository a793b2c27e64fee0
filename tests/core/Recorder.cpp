#include "tests/core/Recorder.h"

#include <algorithm>

#include "core/FieldCodecs.h"

namespace hw::test {

bool MomentLog::has(const std::string& line) const {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t MomentLog::count(const std::string& prefix) const {
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

Recorder& record(SceneObject& o, MomentLog& log, const std::string& label) {
  // Set the log before the component comes to life, so its creation moment is recorded.
  auto r = std::make_shared<Recorder>();
  r->log = &log;
  r->label = label;
  o.attachComponent(r);
  return *r;
}

}  // namespace hw::test

namespace hw {
using test::Recorder;
HW_REGISTER(Recorder) { t.field("label", &Recorder::label); }
}  // namespace hw
