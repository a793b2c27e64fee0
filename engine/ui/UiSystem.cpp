#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace hw {

namespace {

Color clamped(Color c) { return {mathf::clamp01(c.r), mathf::clamp01(c.g), mathf::clamp01(c.b), mathf::clamp01(c.a)}; }

bool isRootCanvas(const Canvas& c) {
  Placement* parent = c.object().placement().parent();
  return !parent || !parent->object().getComponentInParent<Canvas>();
}

// The parts of a node the interface looks at: the first of each kind, and whether any
// behaviour is there to take its events.
struct Widget {
  RectPlacement* rect = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  Button* button = nullptr;
  Scrollbar* scrollbar = nullptr;
  Joystick* joystick = nullptr;
  CanvasGroup* group = nullptr;
  bool behaviour = false;
};

Widget widgetOf(SceneObject& o) {
  Widget w;
  for (const auto& c : o.components()) {
    if (!c->alive()) continue;
    Component* p = c.get();
    if (!w.rect && (w.rect = dynamic_cast<RectPlacement*>(p))) continue;
    if (!w.image && (w.image = dynamic_cast<Image*>(p))) continue;
    if (!w.text && (w.text = dynamic_cast<Text*>(p))) continue;
    if (!w.button && (w.button = dynamic_cast<Button*>(p))) continue;
    if (!w.scrollbar && (w.scrollbar = dynamic_cast<Scrollbar*>(p))) continue;
    if (!w.joystick && (w.joystick = dynamic_cast<Joystick*>(p))) continue;
    if (!w.group && (w.group = dynamic_cast<CanvasGroup*>(p))) continue;
    if (dynamic_cast<Behaviour*>(p)) w.behaviour = true;
  }
  return w;
}

// Before the handle lays out: its anchors span the part of the track the value and size give.
void placeHandle(Scrollbar& s) {
  RectPlacement& hr = *s.handleRect;
  float size = s.size, value = s.value;
  float start = (s.reversed() ? 1 - value : value) * (1 - size);
  if (s.horizontal()) {
    hr.anchorMin = {start, 0};
    hr.anchorMax = {start + size, 1};
  } else {
    hr.anchorMin = {0, start};
    hr.anchorMax = {1, start + size};
  }
}

bool touchable(const Widget& w) {
  return (w.image && w.image->enabled() && w.image->raycastTarget) ||
         (w.text && w.text->enabled() && w.text->raycastTarget);
}

// The image under the text, both faded by the canvas groups above.
void drawWidget(const Widget& w, const PixelRect& rect, float scale, float alpha, bool interactable, Canvas2D& draw) {
  if (w.image && w.image->enabled()) {
    Color c = clamped(w.image->color);
    // A button that cannot be used shows dimmed.
    if (w.button && (!w.button->interactable || !interactable)) c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a * 0.5f};
    c.a *= mathf::clamp01(alpha);
    if (w.image->sprite)
      draw.image(rect, *w.image->sprite, c);
    else
      draw.rect(rect, c);
  }
  if (w.text && w.text->enabled() && !w.text->wrap && !w.text->text.empty()) {
    Color c = clamped(w.text->color);
    c.a *= mathf::clamp01(alpha);
    draw.text(rect, w.text->text, static_cast<float>(w.text->fontSize) * scale, c, w.text->alignment, w.text->font);
  }
}

// How many whole lines of a wrapped text fit its rectangle (at least one).
size_t linesThatFit(const PixelRect& rect, float size) {
  return size > 0 ? std::max<size_t>(1, static_cast<size_t>(std::floor(rect.height / size + 1e-3f))) : 1;
}

}  // namespace

UiSystem::UiSystem(World& world) : WorldSystem(world) {
  // Scripted taps by name find their buttons here; both systems live as long as the world.
  world.system<InputSystem>().setTapTargets(this);
  targets_.reserve(128);
  pointers_.reserve(8);
  deliverBuffer_.reserve(16);
}

void UiSystem::sceneSwitched() {
  pointers_.clear();
  selected_.reset();
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::erase_if(joysticks_, [](const Ref<Joystick>& j) { return !j; });
}

void UiSystem::stage(FrameStage s) {
  if (s == FrameStage::Interface) {
    InputSystem& input = world().system<InputSystem>();
    refresh();
    updateJoysticks(input);
    for (const Touch& t : input.touches()) route(t);
    std::erase_if(pointers_, [&](const Pointer& p) { return !input.findTouch(p.id); });
  } else if (s == FrameStage::Overlay) {
    sortCanvases();
    Canvas2D& target = canvasOverride_ ? *canvasOverride_ : canvas2D(world());
    for (size_t i = 0; i < canvases_.size(); ++i)
      if (canvases_[i] && canvases_[i]->isActiveAndEnabled() && isRootCanvas(*canvases_[i]))
        layoutCanvas(*canvases_[i], &target);
  }
}

// ---------------------------------------------------------------------------------------
// Layout (and drawing, when `draw` is given): one walk over each canvas in hierarchy order.
// ---------------------------------------------------------------------------------------

void UiSystem::sortCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  // A total order (serials are unique), so std::sort needs no buffer and no frame allocates.
  std::sort(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->serial() < b->serial();
  });
}

void UiSystem::refresh() {
  targets_.clear();
  sortCanvases();
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (canvases_[i] && canvases_[i]->isActiveAndEnabled() && isRootCanvas(*canvases_[i]))
      layoutCanvas(*canvases_[i], nullptr);
}

void UiSystem::layoutCanvas(Canvas& canvas, Canvas2D* draw) {
  SceneObject& o = canvas.object();
  float w = static_cast<float>(Screen::width(world())), h = static_cast<float>(Screen::height(world()));
  float scale = canvas.scaleFactor();
  // The canvas object sits at the screen centre scaled to canvas units, so its widgets'
  // world positions are screen pixels.
  Placement& pl = o.placement();
  Vector3 centre(w / 2, h / 2, 0);
  if (pl.position() != centre) pl.setPosition(centre);
  if (pl.localScale() != Vector3(scale, scale, scale)) pl.setLocalScale({scale, scale, scale});
  walk(o, {0, 0, w, h}, scale, Group{}, Handler{}, draw, true);
}

// One node and, below it, its children: its rectangle first (children lay out in it), then
// what its canvas groups pass down, then its drawing or its touch target, then the children
// on top of it.
void UiSystem::walk(SceneObject& o, const PixelRect& parentRect, float scale, Group g, Handler handler, Canvas2D* draw,
                    bool root) {
  Widget w = widgetOf(o);
  PixelRect rect = layOut(o, w.rect, parentRect, scale, root);
  // Its texts and children scale with it (by its x scale: widgets are scaled evenly).
  if (w.rect && !root) scale *= o.placement().localScale().x;
  if (w.group && w.group->enabled()) {
    g.alpha *= w.group->alpha;
    g.blocks = g.blocks && w.group->blocksRaycasts;
    g.interactable = g.interactable && w.group->interactable;
  }
  if (w.button || w.scrollbar || w.joystick || w.behaviour) handler = {&o, g.interactable};
  if (w.scrollbar && w.scrollbar->handleRect) placeHandle(*w.scrollbar);
  if (w.scrollbar && w.scrollbar->autoHide && w.scrollbar->size >= 1) {
    g.alpha = 0;
    g.blocks = false;
  }
  if (w.text && w.text->wrap) wrapText(*w.text, rect, scale);

  if (!draw) {
    if (g.blocks && touchable(w)) targets_.push_back({&o, rect, handler.object, handler.interactable});
  } else if (g.alpha > 0) {
    drawWidget(w, rect, scale, g.alpha, g.interactable, *draw);
    if (w.text && w.text->wrap) drawWrapped(*w.text, rect, scale, g.alpha, *draw);
  }

  // A button is shown and hidden by enabling its image: hidden, its label and everything
  // else under it is neither drawn nor touchable.
  if (w.button && w.image && !w.image->enabled()) {
    g.alpha = 0;
    g.blocks = false;
  }
  Placement& pl = o.placement();
  for (int i = 0; i < pl.childCount(); ++i) {
    SceneObject& child = pl.child(i).object();
    if (child.alive() && child.activeSelf()) walk(child, rect, scale, g, handler, draw, false);
  }
}

// Wraps the text to its rectangle's width (again only when something changed) and tells its
// scrollbar how much of it fits.
void UiSystem::wrapText(Text& t, const PixelRect& rect, float scale) {
  float size = static_cast<float>(t.fontSize) * scale;
  if (t.text != t.wrappedText_ || t.font != t.wrappedFont_ || rect.width != t.wrappedWidth_ || size != t.wrappedSize_) {
    // A new text is read from its first lines.
    if (t.text != t.wrappedText_ && t.scrollbar) t.scrollbar->value = 0;
    Canvas2D& measure = canvasOverride_ ? *canvasOverride_ : canvas2D(world());
    t.lines_ = hw::wrapText(measure, t.text, rect.width, size, t.font);
    t.wrappedText_ = t.text;
    t.wrappedFont_ = t.font;
    t.wrappedWidth_ = rect.width;
    t.wrappedSize_ = size;
  }
  if (t.scrollbar) {
    size_t fit = linesThatFit(rect, size), total = t.lines_.size();
    t.scrollbar->size = total > fit ? static_cast<float>(fit) / static_cast<float>(total) : 1.0f;
  }
}

// The lines that fit, from the top of the rectangle; with a scrollbar its value picks them.
void UiSystem::drawWrapped(const Text& t, const PixelRect& rect, float scale, float alpha, Canvas2D& draw) {
  if (!t.enabled() || t.lines_.empty()) return;
  float size = static_cast<float>(t.fontSize) * scale;
  size_t fit = linesThatFit(rect, size), total = t.lines_.size(), first = 0;
  if (total > fit && t.scrollbar)
    first = static_cast<size_t>(std::lround(static_cast<float>(t.scrollbar->value) * static_cast<float>(total - fit)));
  Color c = clamped(t.color);
  c.a *= mathf::clamp01(alpha);
  for (size_t k = first; k < total && k < first + fit; ++k) {
    PixelRect line{rect.x, rect.y + rect.height - static_cast<float>(k - first + 1) * size, rect.width, size};
    if (!t.lines_[k].empty()) draw.text(line, t.lines_[k], size, c, t.alignment, t.font);
  }
}

// The node's rectangle in screen pixels: anchored in its parent's and placed by its pivot
// (a root canvas covers the screen). The object is moved to the pivot, so world positions of
// widgets are pixels.
PixelRect UiSystem::layOut(SceneObject& o, RectPlacement* rp, const PixelRect& parentRect, float scale, bool root) {
  if (!rp) return parentRect;
  PixelRect rect = parentRect;
  if (!root) {
    const PixelRect& P = parentRect;
    float ax0 = P.x + P.width * rp->anchorMin.x, ax1 = P.x + P.width * rp->anchorMax.x;
    float ay0 = P.y + P.height * rp->anchorMin.y, ay1 = P.y + P.height * rp->anchorMax.y;
    Vector2 anchorRef(ax0 + (ax1 - ax0) * rp->pivot.x, ay0 + (ay1 - ay0) * rp->pivot.y);
    Placement& pl = o.placement();
    // Someone moved the object through its placement since the last layout (and left
    // anchoredPosition alone): its new pixel position becomes the anchored position.
    if (rp->laidOut_ && rp->anchoredPosition == rp->writtenAnchored_ && pl.localPosition() != rp->writtenLocal_) {
      Vector3 at = pl.position();
      rp->anchoredPosition = (Vector2(at.x, at.y) - anchorRef) / scale;
    }
    Vector2 size(ax1 - ax0 + rp->sizeDelta.x * scale, ay1 - ay0 + rp->sizeDelta.y * scale);
    Vector2 pivotPx = anchorRef + rp->anchoredPosition * scale;
    // A widget's own scale shrinks or grows it about its pivot (a page coming forward, a
    // message popping in).
    const Vector3 own = pl.localScale();
    size = {size.x * own.x, size.y * own.y};
    rect = {pivotPx.x - size.x * rp->pivot.x, pivotPx.y - size.y * rp->pivot.y, size.x, size.y};
    Vector3 at = pl.position();
    if (at.x != pivotPx.x || at.y != pivotPx.y) pl.setPosition({pivotPx.x, pivotPx.y, at.z});
    rp->writtenLocal_ = pl.localPosition();
    rp->writtenAnchored_ = rp->anchoredPosition;
  }
  rp->rect_ = rect;
  rp->laidOut_ = true;
  return rect;
}

// ---------------------------------------------------------------------------------------
// Hit-testing
// ---------------------------------------------------------------------------------------

const UiSystem::Target* UiSystem::hit(Vector2 pixel) const {
  for (size_t i = targets_.size(); i-- > 0;)
    if (targets_[i].rect.contains(pixel)) return &targets_[i];
  return nullptr;
}

SceneObject* UiSystem::widgetAt(Vector2 pixel) const {
  const Target* t = hit(pixel);
  return t ? t->object : nullptr;
}

SceneObject* UiSystem::handlerAt(Vector2 pixel) const {
  const Target* t = hit(pixel);
  return t ? t->handler : nullptr;
}

std::optional<Vector2> UiSystem::tapPoint(const std::string& name, std::string& problem) {
  refresh();
  SceneObject* o = world().find(name).get();
  if (!o) {
    problem = "no active object has that name";
    return std::nullopt;
  }
  if (!o->getComponent<Button>()) {
    problem = "the object has no button";
    return std::nullopt;
  }
  const Target* own = nullptr;
  for (const Target& t : targets_)
    if (t.handler == o) {
      own = &t;
      break;
    }
  if (!own) {
    problem =
        "the button cannot be touched (its image is disabled, it is on no canvas, or a canvas group passes touches)";
    return std::nullopt;
  }
  Ref<RectPlacement> rp = o->getComponent<RectPlacement>();
  Vector2 at =
      rp ? rp->centreInPixels() : Vector2(own->rect.x + own->rect.width / 2, own->rect.y + own->rect.height / 2);
  // A finger cannot press what lies off the glass, even where part of the button still shows.
  const float w = static_cast<float>(Screen::width(world())), h = static_cast<float>(Screen::height(world()));
  if (!(at.x >= 0 && at.x <= w && at.y >= 0 && at.y <= h)) {
    problem = "its centre lies outside the screen";
    return std::nullopt;
  }
  const Target* top = hit(at);
  if (!top || top->handler != o) {
    problem = "its centre is covered by \"" + (top ? top->object->path() : std::string("nothing")) + "\"";
    return std::nullopt;
  }
  return at;
}

// ---------------------------------------------------------------------------------------
// The joysticks follow their own fingers.
// ---------------------------------------------------------------------------------------

void UiSystem::updateJoysticks(InputSystem& input) {
  std::erase_if(joysticks_, [](const Ref<Joystick>& j) { return !j; });
  for (size_t k = 0; k < joysticks_.size(); ++k) {
    Joystick& js = *joysticks_[k];
    if (!js.isActiveAndEnabled()) continue;
    Ref<RectPlacement> rp = js.object().getComponent<RectPlacement>();
    PixelRect r = rp ? rp->pixelRect() : PixelRect{};
    Vector2 half(r.width / 2, r.height / 2);
    Vector2 centre(r.x + half.x, r.y + half.y);

    if (js.held()) {
      const Touch* t = input.findTouch(js.finger_);
      if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) js.release();
    }
    if (!js.held()) {
      for (const Touch& t : input.touches()) {
        if (t.phase != TouchPhase::Began) continue;
        bool taken = false;
        for (auto& other : joysticks_)
          if (other && other->finger_ == t.fingerId) taken = true;
        bool inside = r.contains(t.position);
        bool leftHalf = js.captureLeftHalf && t.position.x < static_cast<float>(input.screenWidth()) / 2;
        // A finger landing on another widget (a button on the left half) is not the stick's.
        SceneObject* h = handlerAt(t.position);
        if (taken || !(inside || leftHalf) || (h && h != &js.object())) continue;
        js.finger_ = t.fingerId;
        js.origin_ = inside ? centre : t.position;
        break;
      }
    }

    Vector2 in;
    if (js.held()) {
      const Touch* t = input.findTouch(js.finger_);
      Vector2 d = t->position - js.origin_;
      in = {half.x > 0 ? d.x / half.x : 0, half.y > 0 ? d.y / half.y : 0};
    } else {
      in = input.walkStick();
    }
    float m = in.magnitude();
    if (m > 1) in = in / m;
    if (m < js.deadZone) in = {};
    js.input_ = in;

    Ref<RectPlacement> handle = js.handle;
    if (!handle) {
      Placement& pl = js.object().placement();
      for (int i = 0; i < pl.childCount() && !handle; ++i) handle = pl.child(i).object().getComponent<RectPlacement>();
    }
    Ref<Canvas> canvas = js.object().getComponentInParent<Canvas>();
    float scale = canvas ? canvas->scaleFactor() : 1;
    if (handle)
      handle->anchoredPosition = {in.x * half.x / scale * js.handleRange, in.y * half.y / scale * js.handleRange};
  }
}

// ---------------------------------------------------------------------------------------
// Pointer routing
// ---------------------------------------------------------------------------------------

template <class F>
void UiSystem::deliver(SceneObject& o, Moment m, F&& f) {
  if (!o.alive()) return;
  size_t start = deliverBuffer_.size();
  for (const auto& c : o.components())
    if (c->alive() && dynamic_cast<Behaviour*>(c.get())) deliverBuffer_.push_back(c);
  size_t end = deliverBuffer_.size();
  for (size_t i = start; i < end; ++i) {
    auto& b = static_cast<Behaviour&>(*deliverBuffer_[i]);
    world().deliver(b, m, [&] { f(b); });
  }
  deliverBuffer_.resize(start);
}

PointerEventData UiSystem::eventData(const Pointer& p, const Touch& t, Vector2 delta) const {
  PointerEventData e;
  e.pointerId = t.fingerId;
  e.position = t.position;
  e.delta = delta;
  e.pressPosition = p.pressPosition;
  e.pointerPress = p.handler;
  e.dragging = p.dragging;
  return e;
}

void UiSystem::route(const Touch& t) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == t.fingerId; });
  switch (t.phase) {
    case TouchPhase::Began:
      if (it != pointers_.end()) pointers_.erase(it);
      press(t);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (it != pointers_.end()) movePointer(*it, t);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (it != pointers_.end()) {
        movePointer(*it, t);
        Pointer p = *it;
        pointers_.erase(it);
        release(p, t);
      }
      break;
  }
}

void UiSystem::press(const Touch& t) {
  const Target* target = hit(t.position);
  SceneObject* h = target ? target->handler : nullptr;
  Pointer p{
      t.fingerId, h ? Ref<SceneObject>(h) : Ref<SceneObject>(), t.position, t.position, target && target->interactable,
      false};
  // Pressing anything other than the selected widget takes the selection away from it; a
  // scrollbar is selected by the press itself, a button by its click.
  bool selectable = h && (h->getComponent<Button>() || h->getComponent<Scrollbar>());
  if (selected() && selected() != (selectable ? h : nullptr)) changeSelection(nullptr);
  if (h && h->getComponent<Scrollbar>()) changeSelection(h);
  pointers_.push_back(p);
  if (h) {
    PointerEventData e = eventData(p, t, {});
    deliver(*h, Moment::PointerDown, [&](Behaviour& b) { b.onPointerDown(e); });
  }
}

void UiSystem::movePointer(Pointer& p, const Touch& t) {
  SceneObject* h = p.handler ? p.handler.get() : nullptr;
  if (!h) return;
  if (!p.dragging && (t.position - p.pressPosition).magnitude() >= kDragThreshold) {
    p.dragging = true;
    PointerEventData e = eventData(p, t, t.deltaPosition);
    deliver(*h, Moment::BeginDrag, [&](Behaviour& b) { b.onBeginDrag(e); });
  }
  if (!p.dragging) return;
  // The first drag moment carries the movement since the press, so a dragged card keeps
  // its place under the finger.
  Vector2 delta = t.position - p.lastDragPosition;
  if (delta == Vector2()) return;
  p.lastDragPosition = t.position;
  if (Ref<Scrollbar> s = h->getComponent<Scrollbar>(); s && s->enabled() && s->interactable && p.interactable)
    dragScrollbar(*s, delta);
  PointerEventData e = eventData(p, t, delta);
  deliver(*h, Moment::Drag, [&](Behaviour& b) { b.onDrag(e); });
}

void UiSystem::release(Pointer p, const Touch& t) {
  SceneObject* h = p.handler ? p.handler.get() : nullptr;
  if (!h) return;
  PointerEventData e = eventData(p, t, t.deltaPosition);
  deliver(*h, Moment::PointerUp, [&](Behaviour& b) { b.onPointerUp(e); });
  if (t.phase == TouchPhase::Ended) {
    const Target* target = hit(t.position);
    Ref<Button> button = h->getComponent<Button>();
    if (target && target->handler == h && button && button->enabled() && button->interactable && target->interactable)
      click(*button, *h);
  }
  if (p.dragging && h->alive()) deliver(*h, Moment::EndDrag, [&](Behaviour& b) { b.onEndDrag(e); });
}

void UiSystem::click(Button& b, SceneObject& handler) {
  changeSelection(&handler);
  world().guard(b, Moment::Click, [&] { b.onClick.invoke(); });
}

void UiSystem::changeSelection(SceneObject* next) {
  SceneObject* previous = selected();
  if (previous == next) return;
  selected_ = next ? Ref<SceneObject>(next) : Ref<SceneObject>();
  if (previous) deliver(*previous, Moment::Deselect, [](Behaviour& b) { b.onDeselect(); });
}

void UiSystem::dragScrollbar(Scrollbar& s, Vector2 delta) {
  Ref<RectPlacement> rp = s.object().getComponent<RectPlacement>();
  if (!rp) return;
  const PixelRect& r = rp->pixelRect();
  float track = (s.horizontal() ? r.width : r.height) * (1 - s.size);
  if (track <= 0) return;
  float along = (s.horizontal() ? delta.x : delta.y) / track;
  s.value = s.value + (s.reversed() ? -along : along);
}

}  // namespace hw
