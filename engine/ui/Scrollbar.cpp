#include "engine/ui/Scrollbar.h"

#include "core/FieldCodecs.h"

namespace hw {

// Scene values outside 0..1 are clamped like any other write.
template <>
struct FieldCodec<UnitInterval> {
  static void read(UnitInterval& out, const nlohmann::json& j, FieldReader& r) {
    float v = 0;
    FieldCodec<float>::read(v, j, r);
    out = v;
  }
};

HW_ENUM(ScrollDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")

HW_REGISTER(Scrollbar) {
  HW_FIELD(value);
  HW_FIELD(size);
  HW_FIELD(direction);
  HW_FIELD(handleRect);
  HW_FIELD(interactable);
  HW_FIELD(autoHide);
}

}  // namespace hw
