// Fonts by content path: the notes' hand beside the interface font, a missing one falling back
// to the interface font, and typographic marks beyond Latin-1 drawn as their plain forms.
#include <gtest/gtest.h>

#include "core/Log.h"
#include "core/World.h"
#include "engine/render/Canvas2D.h"

namespace hw {
namespace {

constexpr const char* kHand = "fonts/Humor-Sans.ttf";

TEST(Fonts, ANamedFontMeasuresWithItsOwnGlyphs) {
  World world;
  Canvas2D& c = canvas2D(world);
  const char* sample = "Dear Toby, you are too little to read";
  EXPECT_GT(c.textWidth(sample, 30, kHand), 0);
  EXPECT_NE(c.textWidth(sample, 30, kHand), c.textWidth(sample, 30));
  EXPECT_EQ(c.textWidth(sample, 30, "fonts/DejaVuSans.ttf"), c.textWidth(sample, 30));
}

TEST(Fonts, AMissingFontFallsBackToTheInterfaceFontWithOneDiagnostic) {
  World world;
  Canvas2D& c = canvas2D(world);
  diagnostics().capture(true);
  diagnostics().clear();
  EXPECT_EQ(c.textWidth("abc", 30, "fonts/NoSuchHand.ttf"), c.textWidth("abc", 30));
  EXPECT_EQ(c.textWidth("abcd", 30, "fonts/NoSuchHand.ttf"), c.textWidth("abcd", 30));
  EXPECT_EQ(diagnostics().lines().size(), 1u);
  diagnostics().capture(false);
  diagnostics().clear();
}

TEST(Fonts, TypographicDashesAndQuotesDrawAsPlainOnes) {
  World world;
  Canvas2D& c = canvas2D(world);
  const struct {
    const char* fancy;
    const char* plain;
  } cases[] = {{"\xE2\x80\x94 I.", "- I."},
               {"\xE2\x80\x93", "-"},
               {"don\xE2\x80\x99t", "don't"},
               {"\xE2\x80\x9Chi\xE2\x80\x9D", "\"hi\""}};
  for (auto& k : cases)
    for (const char* font : {"", kHand})
      EXPECT_EQ(c.textWidth(k.fancy, 30, font), c.textWidth(k.plain, 30, font)) << k.plain;
  EXPECT_NE(c.textWidth("\xE2\x80\x94", 30), c.textWidth("?", 30));
}

}  // namespace
}  // namespace hw
