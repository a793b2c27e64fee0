// Wrapped texts: lines broken between words to fit the width, cut where they do not fit, and
// chosen by a linked scrollbar that hides itself while everything fits. The recording canvas
// makes every character half the size wide.
#include "tests/engine/ui/UiFixture.h"

using namespace hw;
using namespace hw::test;

TEST(WrapText, BreaksBetweenWordsToFitTheWidth) {
  RecordingCanvas c;  // size 2: one pixel a character
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 6, {"one", "two", "three"}},
      {"one  two", 8, {"one  two"}},    // spaces inside a line stay
      {"one  two", 5, {"one", "two"}},  // and vanish at a break
      {"unbreakable word", 4, {"unbreakable", "word"}},
      {"a\nb c", 10, {"a", "b c"}},
      {"a\n\nb", 10, {"a", "", "b"}},  // an empty line is kept
      {"", 10, {""}},
  };
  for (const Case& k : cases) EXPECT_EQ(wrapText(c, k.text, k.width, 2), k.lines) << k.text << " in " << k.width;
}

class WrappedText : public UiTest {
 protected:
  Text* text = nullptr;
  Scrollbar* bar = nullptr;

  // A 400 x 100 page (20 px lines: five fit, 40 characters each) with a bar beside it.
  void SetUp() override {
    UiTest::SetUp();
    SceneObject& page = widget("Page", {400, 400}, {400, 100});
    page.getComponent<Image>()->setEnabled(false);
    text = &page.addComponent<Text>();
    text->fontSize = 20;
    text->wrap = true;
    SceneObject& b = widget("Bar", {620, 400}, {20, 100});
    bar = &b.addComponent<Scrollbar>();
    bar->direction = ScrollDirection::TopToBottom;
    bar->autoHide = true;
    text->scrollbar = Ref<Scrollbar>(*bar);
  }
  // Lines of 40 characters: "line 1 ..." padded with x.
  static std::string lines(int n) {
    std::string s;
    for (int k = 1; k <= n; ++k) {
      std::string l = "line" + std::to_string(k) + " " + std::string(34 - (k >= 10), 'x');
      s += (k > 1 ? " " : "") + l;
    }
    return s;
  }
  std::vector<std::string> drawn() {
    recordingCanvas().calls.clear();
    recordingCanvas().textRects.clear();
    step();
    std::vector<std::string> out;
    for (auto& c : recordingCanvas().calls)
      if (c.rfind("text ", 0) == 0) out.push_back(c.substr(5, c.find(' ', 5) - 5));
    return out;
  }
};

TEST_F(WrappedText, LinesThatDoNotFitAreCutAndTheScrollbarChoosesThem) {
  text->text = lines(8);
  struct Case {
    float value;
    std::vector<std::string> shown;
  } cases[] = {
      {0, {"line1", "line2", "line3", "line4", "line5"}},
      {0.5f, {"line3", "line4", "line5", "line6", "line7"}},  // round(0.5 x 3 hidden lines)
      {1, {"line4", "line5", "line6", "line7", "line8"}},
  };
  for (const Case& k : cases) {
    bar->value = k.value;
    EXPECT_EQ(drawn(), k.shown) << k.value;
  }
  EXPECT_FLOAT_EQ(bar->size, 5.f / 8);
  // From the top of the page down, one line height each.
  ASSERT_EQ(recordingCanvas().textRects.size(), 5u);
  EXPECT_FLOAT_EQ(recordingCanvas().textRects[0].y + 20, 350 + 100);
  EXPECT_FLOAT_EQ(recordingCanvas().textRects[4].y, 350);
}

TEST_F(WrappedText, TheScrollbarShowsOnlyWhileThereIsMoreThanFits) {
  struct Case {
    int lines;
    bool shown;
  } cases[] = {{3, false}, {5, false}, {6, true}, {2, false}};
  for (const Case& k : cases) {
    text->text = lines(k.lines);
    drawn();
    step();  // hit-testing sees the layout of the frame before
    world.system<UiSystem>().refresh();
    EXPECT_EQ(world.system<UiSystem>().widgetAt({620, 400}) != nullptr, k.shown) << k.lines;
    EXPECT_EQ(drawn().size(), static_cast<size_t>(std::min(k.lines, 5))) << k.lines;
  }
}

TEST_F(WrappedText, DraggingTheBarDownShowsTheLaterLines) {
  text->text = lines(8);
  step(2);
  input.pressFinger(1, {620, 440});
  step();
  for (int y = 440; y >= 360; y -= 20) {
    input.moveFinger(1, {620, static_cast<float>(y)});
    step();
  }
  input.releaseFinger(1, {620, 360});
  EXPECT_EQ(drawn().front(), "line4");
  // Another text is read from its beginning.
  text->text = lines(9);
  EXPECT_EQ(drawn().front(), "line1");
  EXPECT_EQ(bar->value, 0);
}
