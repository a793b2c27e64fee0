// A line (or block) of text in its rectangle. The colour is stored as given and clamped only
// when drawn, so an alpha of 100 draws fully opaque. A wrapped text breaks between words to
// fit its rectangle's width and runs down from its top; the lines that do not fit are cut,
// and a linked scrollbar chooses which ones show (value 0 the first lines, 1 the last) and
// gets the share that fits as its size; a new text starts again at its first lines.
#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Scrollbar.h"

namespace hw {

class Text : public Component {
 public:
  std::string text;
  int fontSize = 32;  // canvas units (line height)
  Color color = Color::black();
  TextAlign alignment = TextAlign::Center;
  // Labels let touches through to the button they sit on (which catches them anyway).
  bool raycastTarget = false;
  // A content path of a TrueType font ("fonts/Humor-Sans.ttf"); empty: the interface font.
  std::string font;
  bool wrap = false;
  Ref<Scrollbar> scrollbar;

  void setText(std::string t) { text = std::move(t); }
  // The same, for event lists (a notes panel button shows its note's text).
  void SetText(const std::string& t) { text = t; }
  void append(const std::string& t) { text += t; }

 private:
  friend class UiSystem;
  // The wrapped lines, kept while the text, its size, its font and the width stay the same.
  std::vector<std::string> lines_;
  std::string wrappedText_, wrappedFont_;
  float wrappedWidth_ = -1, wrappedSize_ = -1;
};

}  // namespace hw
