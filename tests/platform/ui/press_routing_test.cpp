// Presses reach the topmost active widget that takes them, through touch
// events delivered at the start of the frame.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_input.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/touch_surface.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "support/case_name.h"
#include "support/test_world.h"

namespace gs {
namespace {

// The layout, in canvas units (origin at the centre, y up), in draw order:
//   surface  a full-screen touch surface at the bottom
//   play     button 400 x 200 at (0, -500), with a label bigger than itself
//   caption  a label 300 x 100 at (0, 0) that takes no presses
//   cover    button 200 x 200 at (150, -500), over play's right half
//   panel    a picture 600 x 600 at (0, 500) that only blocks, holding
//   inner    button 200 x 100 in the panel's centre
class PressRoutingTest : public ::testing::Test {
 protected:
  // Creation order matters here: siblings made later are drawn above earlier ones and are hit
  // first, so moving a line changes which widget takes a press.
  void SetUp() override {
    input.emplace(world);
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->SetLocalPosition({300.f, -40.f, 7.f});  // the canvas object's own place does not count
    GameObject* surface = Widget("surface", canvas, {0, 0}, {0, 0});
    // A stretched widget with size (0, 0) has exactly the size of the screen, so whatever nothing
    // else takes ends up at the surface.
    surface->GetComponent<RectTransform>()->stretch = true;
    auto* ts = surface->AddComponent<TouchSurface>();
    ts->onPress = [this] { trace.push_back("surface.press"); };
    ts->onRelease = [this] { trace.push_back("surface.release"); };
    play = AddButton("play", canvas, {0, -500}, {400, 200});
    GameObject* label = Widget("label", play, {0, 0}, {800, 300});
    auto* text = label->AddComponent<Text>();
    text->text = "PLAY";
    text->raycastTarget = true;  // hit, and handed on to the button it belongs to
    Widget("caption", canvas, {0, 0}, {300, 100})->AddComponent<Text>()->text = "a label lets presses through";
    cover = AddButton("cover", canvas, {150, -500}, {200, 200});
    // Has a picture but no handler: a press on it stops there and leaves the trace empty instead
    // of reaching the surface.
    panel = Widget("panel", canvas, {0, 500}, {600, 600});
    panel->AddComponent<Image>();
    AddButton("inner", panel, {0, 0}, {200, 100});
  }

  GameObject* Widget(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* w = world.CreateObject(name, parent);
    w->SetLocalPosition({pos, 0.f});
    w->AddComponent<RectTransform>()->sizeDelta = size;
    return w;
  }
  // The Image matters for routing as well as for looks, since a picture blocks presses by itself:
  // a button is only out of the way when both components are off. The click writes the widget's
  // name to the trace, so one comparison shows who heard a press, in what order and how often.
  GameObject* AddButton(const char* name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    GameObject* w = Widget(name, parent, pos, size);
    w->AddComponent<Image>();
    w->AddComponent<Button>()->onClick = [this, n = std::string(name)] { trace.push_back(n + ".click"); };
    return w;
  }
  // The layout is written in canvas units while touch events carry pixels, so points pass through
  // here before they are fed.
  glm::vec2 Screen(glm::vec2 canvasPoint) { return ui().CanvasToScreen(canvasPoint); }
  UiSystem& ui() { return world.System<UiSystem>(); }
  // Starts at the frame about to run. After two frames both the press and the lift have been
  // delivered, so a test can check the trace at once or tap again.
  void TapAt(glm::vec2 canvasPoint) {
    input->Tap(world.FrameCount(), Screen(canvasPoint));
    world.StepFrames(2);
  }

  // Declared before the input, which is built on it, so that the input is destroyed first.
  test::TestWorld world;
  std::optional<HeadlessInput> input;
  std::vector<std::string> trace;
  GameObject* canvas = nullptr;
  GameObject* play = nullptr;
  GameObject* cover = nullptr;
  GameObject* panel = nullptr;
};

using Trace = std::vector<std::string>;

// An empty trace and one with the surface's entries mean different things: in the first the press
// was swallowed by a widget, in the second it fell through to the surface.
struct TapCase {
  const char* what;
  glm::vec2 at;  // canvas units
  Trace expected;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.what; }

class TapTest : public PressRoutingTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, ReachesTheTopmostWidgetThatTakesPresses) {
  TapAt(GetParam().at);
  EXPECT_EQ(trace, GetParam().expected) << GetParam().what;
}

// The points sit near edges on purpose. The label spans x -400 to 400 and y -650 to -350, play
// only -200 to 200 and -600 to -400, so (-350, -380) hits the label alone and is handed to its
// parent. The point (410, -500) is 10 units past the label. Cover begins at x = 50, so -150 is
// play's and 100 is cover's.
INSTANTIATE_TEST_SUITE_P(
    Layout, TapTest,
    ::testing::Values(TapCase{"through a label", {0, 0}, {"surface.press", "surface.release"}},
                      TapCase{"empty space", {-400, 0}, {"surface.press", "surface.release"}},
                      TapCase{"play's left half", {-150, -500}, {"play.click"}},
                      TapCase{"the later sibling over play", {100, -500}, {"cover.click"}},
                      TapCase{"play's label beyond play goes to play", {-350, -380}, {"play.click"}},
                      TapCase{"the blocking picture", {250, 700}, {}},
                      TapCase{"a button on the picture", {90, 540}, {"inner.click"}},
                      TapCase{"beyond the label and cover", {410, -500}, {"surface.press", "surface.release"}},
                      TapCase{"far corner of the screen", {-540, 960}, {"surface.press", "surface.release"}}),
    test::CaseName());

// Names one object to switch off before the tap; the point is one that the object, or a child of
// it, would otherwise have taken.
struct HiddenCase {
  const char* what;
  const char* switchedOff;
  glm::vec2 at;
  Trace expected;
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.what; }

class HiddenTest : public PressRoutingTest, public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(HiddenTest, InactiveWidgetsAndTheirChildrenTakeNothing) {
  world.Find(GetParam().switchedOff)->SetActive(false);
  TapAt(GetParam().at);
  EXPECT_EQ(trace, GetParam().expected) << GetParam().what;
}

// With the panel off, both its picture and the inner button are gone, so the surface below hears
// the press. With the surface off, the tap at (0, 0) meets only the caption, which lets it through
// to nothing, and the trace stays empty.
INSTANTIATE_TEST_SUITE_P(
    Layout, HiddenTest,
    ::testing::Values(
        HiddenCase{"under an inactive button lies the button below", "cover", {100, -500}, {"play.click"}},
        HiddenCase{"an inactive parent hides its button", "panel", {90, 540}, {"surface.press", "surface.release"}},
        HiddenCase{"an inactive parent hides its picture", "panel", {250, 700}, {"surface.press", "surface.release"}},
        HiddenCase{"an inactive touch surface takes nothing", "surface", {0, 0}, {}},
        HiddenCase{"an inactive canvas takes nothing", "Canvas", {-150, -500}, {}}),
    test::CaseName());

// The press must not fall through to the surface either: a greyed button still covers what is
// under it. Making it interactable again shows that the flag is looked at on each press.
TEST_F(PressRoutingTest, ButtonThatIsNotInteractableSwallowsThePress) {
  play->GetComponent<Button>()->interactable = false;
  TapAt({-150, -500});
  EXPECT_EQ(trace, Trace{});
  play->GetComponent<Button>()->interactable = true;
  TapAt({-150, -500});
  EXPECT_EQ(trace, Trace{"play.click"});
}

TEST_F(PressRoutingTest, DisabledButtonComponentLetsThePressThrough) {
  cover->GetComponent<Button>()->SetEnabled(false);
  // Both have to go: with only the Button off, the picture would still block the press, as the
  // panel's does.
  cover->GetComponent<Image>()->SetEnabled(false);
  TapAt({100, -500});
  EXPECT_EQ(trace, Trace{"play.click"});
}

// The finger goes down at the first point, moves to the second one frame later and lifts there in
// the frame after that.
struct GestureCase {
  const char* what;
  glm::vec2 down, up;  // canvas units
  Trace expected;
};
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.what; }

class ButtonGestureTest : public PressRoutingTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(ButtonGestureTest, ClickNeedsPressAndReleaseOnTheSameButton) {
  const int64_t f = world.FrameCount();
  input->Feed({TouchEvent::Down(f, Screen(GetParam().down)), TouchEvent::Move(f + 1, Screen(GetParam().up)),
               TouchEvent::Up(f + 2, Screen(GetParam().up))});
  world.StepFrames(3);
  EXPECT_EQ(trace, GetParam().expected) << GetParam().what;
}

// Buttons and the surface treat the lift differently. A button clicks only if the finger lifts
// over the same button, so sliding from play onto cover clicks neither. The surface hears the
// release wherever the finger lifts, even over play, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ButtonGestureTest,
    ::testing::Values(
        GestureCase{"press and release on play", {-150, -500}, {-100, -450}, {"play.click"}},
        GestureCase{"slide off play before lifting", {-150, -500}, {0, 0}, {}},
        GestureCase{"slide from play onto cover", {-150, -500}, {100, -500}, {}},
        GestureCase{"slide from the surface onto play", {0, 0}, {-150, -500}, {"surface.press", "surface.release"}}),
    test::CaseName());

TEST_F(PressRoutingTest, ButtonSwitchedOffWhileHeldDoesNotClick) {
  const int64_t f = world.FrameCount();
  input->Feed({TouchEvent::Down(f, Screen({-150, -500})), TouchEvent::Up(f + 2, Screen({-150, -500}))});
  // Delivers only the press. The button is then switched off between frames, while the finger is
  // held, and the lift arrives two frames after the press.
  world.Step();
  play->SetActive(false);
  world.StepFrames(2);
  EXPECT_EQ(trace, Trace{});
}

// Handlers run at the start of the frame the event is due in, before any
// component's Update, and the pointer reads where the finger is.
class FrameProbe : public Component<FrameProbe> {
 public:
  // Must be set before the next frame runs, since Update uses it without a check.
  std::vector<std::string>* trace = nullptr;
  void Update() override {
    // The pointer is in screen pixels, not canvas units, so the x values in the expected trace are
    // the ones fed in.
    const glm::vec2 p = world().System<UiSystem>().PointerPosition();
    trace->push_back("update@" + std::to_string(world().FrameCount()) + " x=" + std::to_string(int(p.x)));
  }
};

TEST_F(PressRoutingTest, SurfaceHearsPressOnDownAndReleaseOnUpBeforeTheFrameSteps) {
  world.Step();  // the probe starts
  auto* probe = world.CreateObject("probe")->AddComponent<FrameProbe>();
  probe->trace = &trace;
  auto* ts = world.Find("surface")->GetComponent<TouchSurface>();
  // Replaces the handlers from SetUp so that the entries carry the frame number, which shows the
  // frame of each event as well as the order.
  ts->onPress = [this] { trace.push_back("press@" + std::to_string(world.FrameCount())); };
  ts->onRelease = [this] { trace.push_back("release@" + std::to_string(world.FrameCount())); };
  // Pixel (100, 800) is canvas (-440, 160), below the panel's lower edge at 200 and left of the
  // caption, so the press lands on the bare surface.
  input->Feed({TouchEvent::Down(2, {100, 800}), TouchEvent::Move(3, {250, 800}), TouchEvent::Up(4, {260, 800})});
  world.StepFrames(4);  // frames 1..4
  // Within frame 2 the press comes before the update, and that update already reads the new
  // position; in frame 1 nothing has touched the screen and x is 0. A component can therefore rely
  // on this frame's input in its Update.
  EXPECT_EQ(trace,
            (Trace{"update@1 x=0", "press@2", "update@2 x=100", "update@3 x=250", "release@4", "update@4 x=260"}));
}

// A pause or a game over switches the game's surface off under a held finger:
// the lift that follows is not the surface's to hear, and the next press goes
// wherever it lands.
TEST_F(PressRoutingTest, SurfaceSwitchedOffUnderAHeldFingerHearsNoRelease) {
  const int64_t f = world.FrameCount();
  input->Feed({TouchEvent::Down(f, Screen({0, 0})), TouchEvent::Up(f + 2, Screen({0, 0}))});
  world.Step();
  world.Find("surface")->SetActive(false);
  world.StepFrames(2);
  EXPECT_EQ(trace, Trace{"surface.press"});
  // The lift still ends the press even though no handler heard it. Otherwise the pointer would
  // stay down and the next tap would count as a second finger.
  EXPECT_FALSE(ui().IsPointerDown());
  TapAt({-150, -500});
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(trace, (Trace{"surface.press", "play.click"}));
}

TEST_F(PressRoutingTest, OnlyTheFirstFingerDownIsFollowed) {
  const int64_t f = world.FrameCount();
  // The last argument is the finger's id. Finger 1 presses and lifts on play while finger 0 holds
  // the surface, which would be a click if it were followed.
  input->Feed({TouchEvent::Down(f, Screen({0, 0}), 0), TouchEvent::Down(f + 1, Screen({-150, -500}), 1),
               TouchEvent::Move(f + 1, Screen({-150, -500}), 1), TouchEvent::Up(f + 2, Screen({-150, -500}), 1)});
  world.StepFrames(3);
  EXPECT_EQ(trace, Trace{"surface.press"});
  EXPECT_TRUE(ui().IsPointerDown());
  // The second finger must not move the pointer either: it stays where finger 0 went down.
  EXPECT_EQ(ui().PointerPosition(), Screen({0, 0}));
  // Only the lift of finger 0 gives the release and frees the pointer.
  input->Feed(TouchEvent::Up(world.FrameCount(), Screen({10, 0}), 0));
  world.Step();
  EXPECT_EQ(trace, (Trace{"surface.press", "surface.release"}));
  EXPECT_FALSE(ui().IsPointerDown());
}

TEST_F(PressRoutingTest, ReleaseWithoutPressDoesNothing) {
  input->Feed(TouchEvent::Up(world.FrameCount(), Screen({0, 0})));
  world.Step();
  EXPECT_EQ(trace, Trace{});
  // The lift is ignored as a press, yet the pointer still takes its position.
  EXPECT_EQ(ui().PointerPosition(), Screen({0, 0}));
}

TEST_F(PressRoutingTest, HandlerThatReloadsTheSceneAtOnceIsSafe) {
  // A restart button loads the scene from inside its own click.
  int built = 0;
  // The handler belongs to a button of the very scene it replaces, so the routing code must not
  // rely on the pressed widget once the click has been called.
  world.RegisterScene("Game", [&](World& w) {
    ++built;
    GameObject* c = w.CreateObject("Canvas");
    c->AddComponent<Canvas>();
    GameObject* b = w.CreateObject("restart", c);
    b->AddComponent<RectTransform>()->sizeDelta = {300, 300};
    b->AddComponent<Button>()->onClick = [&w] { w.LoadScene(0); };
  });
  world.LoadScene(0);
  input->Tap(world.FrameCount(), Screen({0, 0}));
  world.StepFrames(3);
  // Once for the load below the registration and once for the click; a third would mean that a
  // single tap was heard twice.
  EXPECT_EQ(built, 2);
  // A pointer left over here would refer to a widget of the scene that is gone.
  EXPECT_EQ(ui().PressedWidget(), nullptr);
}

TEST_F(PressRoutingTest, HigherSortingOrderCanvasTakesPressesFirst) {
  GameObject* popup = world.CreateObject("Popup");  // created later but sorted below
  // Below the default order of the main canvas, so play is hit first although the popup was
  // created after it.
  popup->AddComponent<Canvas>()->sortingOrder = -1;
  GameObject* b = Widget("popupButton", popup, {-150, -500}, {100, 100});
  b->AddComponent<Button>()->onClick = [this] { trace.push_back("popup.click"); };
  TapAt({-150, -500});
  EXPECT_EQ(trace, Trace{"play.click"});
  // The same tap at the same point now goes to the popup: the order is read when the press comes,
  // so changing it needs no other call.
  popup->GetComponent<Canvas>()->sortingOrder = 1;
  TapAt({-150, -500});
  EXPECT_EQ(trace, (Trace{"play.click", "popup.click"}));
}

// Pressing a widget's handler by name, as scripted input does.
struct NamedCase {
  const char* what;
  const char* name;
  // Changes the layout before the press; null leaves it as SetUp built it. It is a plain function
  // pointer, so the lambdas in the table can capture nothing and find their widgets by name.
  void (*setup)(World&);
  bool pressed;
  Trace expected;
  const char* logLine;  // null: no refusal
};
void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.what; }

class NamedPressTest : public PressRoutingTest, public ::testing::WithParamInterface<NamedCase> {};

// PressNamed acts at once: no frame is stepped before the trace is checked. The return value, the
// trace and the log must agree, so a refusal that still calls the handler fails, as does one that
// leaves no line.
TEST_P(NamedPressTest, PressesOnlyActiveInteractableHandlers) {
  const NamedCase& c = GetParam();
  if (c.setup) c.setup(world);
  EXPECT_EQ(ui().PressNamed(c.name), c.pressed) << c.what;
  EXPECT_EQ(trace, c.expected) << c.what;
  if (c.logLine) {
    EXPECT_EQ(world.GetLog().Count(c.logLine), 1u) << c.what;
  } else {
    // The whole log must be empty, so a successful press may not log anything, and neither may the
    // setup.
    EXPECT_TRUE(world.GetLog().Recent().empty()) << c.what;
  }
}

// Whether a widget is covered is judged at its centre. Play's centre is (0, -500) and cover
// normally starts at x = 50, so play can be pressed although its right half is hidden. The
// surface's centre lies under the caption, which takes no presses and so does not count as a
// cover. A surface hears both a press and a release from one call.
INSTANTIATE_TEST_SUITE_P(
    Names, NamedPressTest,
    ::testing::Values(
        NamedCase{"an active button", "play", nullptr, true, {"play.click"}, nullptr},
        NamedCase{"a button under another",
                  "play",
                  [](World& w) {
                    // Centred on play, cover spans x -100 to 100 and hides play's centre.
                    w.Find("cover")->SetLocalPosition({0, -500, 0});
                  },
                  false,
                  {},
                  "Press of \"play\" refused: covered by \"cover\""},
        NamedCase{"a button covered only beside its centre", "play", nullptr, true, {"play.click"}, nullptr},
        NamedCase{"a button behind a picture",
                  "inner",
                  [](World& w) {
                    // Created last on the canvas, so it lies above the panel and everything in it.
                    // At 100 x 100 around (0, 500) it hides the centre of inner but not its ends.
                    GameObject* sheet = w.CreateObject("sheet", w.Find("Canvas"));
                    sheet->SetLocalPosition({0, 500, 0});
                    sheet->AddComponent<RectTransform>()->sizeDelta = {100, 100};
                    sheet->AddComponent<Image>();
                  },
                  false,
                  {},
                  "Press of \"inner\" refused: covered"},
        NamedCase{"a button off screen",
                  "play",
                  [](World& w) {
                    // The screen ends at y = -960, so the button's centre is far below it.
                    w.Find("play")->SetLocalPosition({0, -2500, 0});
                  },
                  false,
                  {},
                  "Press of \"play\" refused: off screen"},
        NamedCase{"a touch surface switched off",
                  "surface",
                  [](World& w) { w.Find("surface")->GetComponent<TouchSurface>()->SetEnabled(false); },
                  false,
                  {},
                  "Press of \"surface\" refused: takes no presses"},
        NamedCase{"a touch surface taps", "surface", nullptr, true, {"surface.press", "surface.release"}, nullptr},
        NamedCase{"an inactive button",
                  "cover",
                  [](World& w) { w.Find("cover")->SetActive(false); },
                  false,
                  {},
                  "Press of \"cover\" refused: not active"},
        NamedCase{"a button of an inactive parent",
                  "inner",
                  [](World& w) { w.Find("panel")->SetActive(false); },
                  false,
                  {},
                  "Press of \"inner\" refused: not active"},
        NamedCase{"a button that is not interactable",
                  "play",
                  [](World& w) { w.Find("play")->GetComponent<Button>()->interactable = false; },
                  false,
                  {},
                  "Press of \"play\" refused: not interactable"},
        NamedCase{"a button without a handler",
                  "play",
                  [](World& w) { w.Find("play")->GetComponent<Button>()->onClick = nullptr; },
                  false,
                  {},
                  "Press of \"play\" refused: no handler"},
        NamedCase{"a picture", "panel", nullptr, false, {}, "Press of \"panel\" refused: takes no presses"},
        NamedCase{"no such widget", "nowhere", nullptr, false, {}, "Press of \"nowhere\" refused: no such widget"}),
    test::CaseName());

TEST_F(PressRoutingTest, NamedPressEventsArriveInOrderWithTouches) {
  const int64_t f = world.FrameCount();
  // Three of the events are due in the same frame and must run in the order they are fed. The
  // named press falls between the touch's press and lift and must not disturb the held finger: the
  // surface still hears its release. The press of cover is due one frame later and may not run
  // early.
  input->Feed({TouchEvent::Down(f, Screen({0, 0})), TouchEvent::Press(f, "inner"), TouchEvent::Up(f, Screen({0, 0})),
               TouchEvent::Press(f + 1, "cover")});
  world.Step();
  EXPECT_EQ(trace, (Trace{"surface.press", "inner.click", "surface.release"}));
  world.Step();
  EXPECT_EQ(trace, (Trace{"surface.press", "inner.click", "surface.release", "cover.click"}));
}

}  // namespace
}  // namespace gs
