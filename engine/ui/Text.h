// A line (or block) of text in its rectangle. The colour is stored as given and clamped only
// when drawn, so an alpha of 100 draws fully opaque.
#pragma once

#include <string>

#include "engine/render/Canvas2D.h"
#include "core/Component.h"
#include "core/Math.h"

namespace hw {

class Text : public Component {
 public:
  std::string text;
  int fontSize = 32;  // canvas units (line height)
  Color color = Color::black();
  TextAlign alignment = TextAlign::Center;
  // Labels let touches through to the button they sit on (which catches them anyway).
  bool raycastTarget = false;

  void setText(std::string t) { text = std::move(t); }
  void append(const std::string& t) { text += t; }
};

}  // namespace hw
