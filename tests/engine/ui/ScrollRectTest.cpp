// Scroll views: a content wider than its view slides under the finger and stops at its ends,
// a linked bar and the content move each other, a flick runs on only with inertia, and a
// view without content scrolls the lines of a wrapped text through the text's bar.
#include <cmath>

#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

using namespace hw;
using namespace hw::test;

namespace {

// An 800 x 400 view centred on the screen; a 2000 x 400 content in it (1200 px to slide),
// left edges together; a bar below, linked.
class ScrollView : public UiTest {
 protected:
  ScrollRect* scroll = nullptr;
  RectPlacement* content = nullptr;
  Scrollbar* bar = nullptr;
  const RectPlacement* view = nullptr;

  void SetUp() override {
    UiTest::SetUp();
    SceneObject& v = widget("View", {960, 540}, {800, 400});
    view = v.getComponent<RectPlacement>().get();
    SceneObject& c = widget("Content", {1000, 200}, {2000, 400}, &v);
    c.getComponent<Image>()->raycastTarget = false;
    content = c.getComponent<RectPlacement>().get();
    bar = &widget("Bar", {960, 200}, {800, 30}).addComponent<Scrollbar>();
    scroll = &v.addComponent<ScrollRect>();
    scroll->content = Ref<RectPlacement>(*content);
    scroll->vertical = false;
    scroll->horizontalScrollbar = Ref<Scrollbar>(*bar);
    step();
  }
  // A drag from the view's centre in even steps of `by` pixels, one a frame; held still for
  // `hold` frames before lifting.
  void drag(Vector2 by, int steps, int hold = 0) {
    Vector2 at{960, 540};
    input.pressFinger(1, at);
    step();
    for (int k = 0; k < steps; ++k) {
      at = at + by;
      input.moveFinger(1, at);
      step();
    }
    for (int k = 0; k < hold; ++k) step();
    input.releaseFinger(1, at);
    step();
  }
  float contentLeft() { return content->pixelRect().x; }
};

TEST_F(ScrollView, TheContentFollowsTheFingerAndStopsAtItsEnds) {
  scroll->inertia = false;
  struct Case {
    float from;  // the bar's value before the drag
    float dx;    // pixels, in 10 steps
    float value;
  } cases[] = {
      {0, -300, 0.25f},  // left by 300 of 1200: a quarter of the way
      {0, -3000, 1},     // past the right end: held there
      {0.5f, 360, 0.2f},
      {0.1f, 600, 0},  // past the left end
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dx);
    bar->value = k.from;
    step();
    drag({k.dx / 10, 0}, 10);
    EXPECT_NEAR(bar->value, k.value, 1e-4f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition, k.value, 1e-4f);
    step();
    EXPECT_NEAR(contentLeft(), view->pixelRect().x - k.value * 1200, 0.01f);
  }
}

TEST_F(ScrollView, TheBarSlidesTheContentAndShowsTheShareInView) {
  bar->value = 0.5f;
  step(2);
  EXPECT_NEAR(contentLeft(), view->pixelRect().x - 600, 0.01f);
  EXPECT_NEAR(bar->size, 800.0f / 2000.0f, 1e-5f);
  // A content that fits has nothing to slide: the finger moves nothing.
  content->sizeDelta = {600, 400};
  step(2);
  const float left = contentLeft();
  drag({-40, 0}, 5);
  EXPECT_FLOAT_EQ(contentLeft(), left);
  EXPECT_FLOAT_EQ(bar->value, 0.5f);
}

TEST_F(ScrollView, AFlickRunsOnAndSlowsDownOnlyWithInertia) {
  for (bool inertia : {true, false}) {
    SCOPED_TRACE(inertia);
    scroll->inertia = inertia;
    bar->value = 0;
    step();
    drag({-24, 0}, 5);  // 0.02 of the way a frame
    const float released = bar->value;
    // Dragged 0.1 of the way; thrown, it ran on in the frame the finger lifted.
    if (inertia)
      EXPECT_GT(released, 0.11f);
    else
      EXPECT_NEAR(released, 0.1f, 1e-4f);
    step();
    const float first = bar->value - released;
    step(10);
    const float later = bar->value;
    step();
    const float slower = bar->value - later;
    if (inertia) {
      EXPECT_GT(first, 0.01f);
      EXPECT_GT(slower, 0);
      EXPECT_LT(slower, first) << "slowing down";
      step(600);
      const float stopped = bar->value;
      step(5);
      EXPECT_FLOAT_EQ(bar->value, stopped) << "comes to rest";
      EXPECT_LT(stopped, 1);
    } else {
      EXPECT_FLOAT_EQ(bar->value, released);
    }
  }
  // A finger held still before lifting throws nothing.
  scroll->inertia = true;
  bar->value = 0;
  step();
  drag({-24, 0}, 5, 3);
  const float released = bar->value;
  step(5);
  EXPECT_FLOAT_EQ(bar->value, released);
}

// A page with a wrapped text of 20 lines, five of which fit: the bar's size is a quarter, so
// the page scrolls as if it were four pages tall (300 px to go).
TEST_F(UiTest, WithoutContentADragScrollsTheLinesOfAWrappedText) {
  SceneObject& page = widget("Page", {400, 400}, {400, 100});
  SceneObject& t = widget("Text", {200, 50}, {400, 100}, &page);
  t.getComponent<Image>()->setEnabled(false);
  Text& text = t.addComponent<Text>();
  text.fontSize = 20;
  text.wrap = true;
  for (int k = 1; k <= 20; ++k) text.text += (k > 1 ? " " : "") + std::string(40, static_cast<char>('a' + k));
  Scrollbar& bar = widget("Bar", {620, 400}, {20, 100}).addComponent<Scrollbar>();
  bar.direction = ScrollDirection::TopToBottom;
  text.scrollbar = Ref<Scrollbar>(bar);
  ScrollRect& scroll = page.addComponent<ScrollRect>();
  scroll.horizontal = false;
  scroll.inertia = false;
  scroll.verticalScrollbar = Ref<Scrollbar>(bar);
  step();
  ASSERT_NEAR(bar.size, 0.25f, 1e-5f);
  // Up by 150 px: half way, the later lines come into view.
  input.pressFinger(1, {400, 380});
  step();
  for (int k = 1; k <= 10; ++k) {
    input.moveFinger(1, {400, 380 + 15.f * k});
    step();
  }
  input.releaseFinger(1, {400, 530});
  step();
  EXPECT_NEAR(bar.value, 0.5f, 1e-4f);
  recordingCanvas().calls.clear();
  step();
  // First line shown: round(0.5 x 15) = 8, the ninth.
  const std::string ninth = "text " + std::string(40, static_cast<char>('a' + 9));
  EXPECT_NE(std::find(recordingCanvas().calls.begin(), recordingCanvas().calls.end(), ninth),
            recordingCanvas().calls.end());
  const std::string first = "text " + std::string(40, static_cast<char>('a' + 1));
  EXPECT_EQ(std::find(recordingCanvas().calls.begin(), recordingCanvas().calls.end(), first),
            recordingCanvas().calls.end());
}

}  // namespace
