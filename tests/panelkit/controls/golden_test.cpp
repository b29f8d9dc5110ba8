// Golden images of every control kind in its states (idle, focused, pressed, disabled, typing
// with a selection) at scale 1 and 2, the whole reverb panel, and the drop-down list. Each
// strip holds one cell per state, left to right.
#include "support/golden/golden.h"

#include <gtest/gtest.h>

#include <functional>

#include "panelkit/canvas/canvas.h"
#include "panelkit/canvas/theme.h"
#include "panelkit/controls/buttons.h"
#include "panelkit/support/panel_fixture.h"
#include "renderer/context.h"

namespace corvan::panelkit::testing {
namespace {

using corvan::testing::ExpectMatchesGolden;
using corvan::testing::RgbaImage;

// Renders controls to pixel buffers and compares them with stored PNG files. For the strips,
// kinds() supplies a factory, a cell size, a value and a list of states; each kind is built as the
// only control of a panel, and its widget is painted once per state from a `look` made by hand, so
// no input events are needed to reach a state. appendCell joins the cells into one image per
// scale. The panel and its list go the other way: they are driven by parameter values and events
// and then painted whole.
enum class shownAs { idle, focused, pressed, disabled, typing };

struct kindCase {
  const char* name;
  int cellWidth;
  int cellHeight;
  // A factory and not a control, so that each build gets a fresh object with its own settings.
  std::function<std::shared_ptr<Control>()> make;
  // Normalized, and handed to paint through the look; the parameter itself is not set.
  double value;
  std::vector<shownAs> states;
};

std::string goldenPath(const std::string& name) {
  return std::string(TOVRA_TEST_DATA_DIR) + "/panelkit/controls/" + name + ".png";
}

// Paints `w` with `with` into a cell and appends the cell to the right of `strip`.
void appendCell(RgbaImage& strip, widget& w, const look& with, int width, int height,
                double scale) {
  const int pixelsWide = static_cast<int>(width * scale);
  const int pixelsHigh = static_cast<int>(height * scale);
  std::vector<uint8_t> pixels(static_cast<size_t>(pixelsWide * pixelsHigh * 4));
  // The image is a view of `pixels`, so the buffer must stay alive and keep its size until
  // painting is done.
  const renderer::Image image = renderer::NewImage(pixels, pixelsWide, pixelsHigh, pixelsWide * 4);
  canvas on;
  on.target(image, scale);
  on.clear(colorBackground);
  w.paint(on, with);

  const int oldWidth = strip.width;
  // Rows lie one after another in memory, so widening the strip moves every row and a new image is
  // needed. For the second 110-wide dial cell at scale 1, row y starts at byte 440y in the old
  // strip and 880y in the joined one, and the new cell's part follows 440 bytes later. All cells
  // of a strip must have the same height, because the old strip is read for as many rows as the
  // new cell has.
  RgbaImage joined;
  joined.width = oldWidth + pixelsWide;
  joined.height = pixelsHigh;
  joined.pixels.resize(static_cast<size_t>(joined.width * joined.height * 4));
  for (int y = 0; y < pixelsHigh; ++y) {
    auto row = joined.pixels.begin() + static_cast<ptrdiff_t>(y * joined.width * 4);
    // The first cell has nothing to its left, so only its own pixels are copied.
    if (oldWidth > 0) {
      std::copy_n(strip.pixels.begin() + static_cast<ptrdiff_t>(y * oldWidth * 4), oldWidth * 4,
                  row);
    }
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y * pixelsWide * 4), pixelsWide * 4,
                row + oldWidth * 4);
  }
  strip = std::move(joined);
}

std::vector<kindCase> kinds() {
  return {
      {"dial",
       110,
       104,
       [] {
         auto d = dialOf(mixID, 55, 48);
         d->Low = "0";
         d->High = "100";
         return d;
       },
       0.62,
       {shownAs::idle, shownAs::focused, shownAs::disabled, shownAs::typing}},
      {"dial_large",
       130,
       138,
       [] {
         auto d = dialOf(t60ID, 65, 62);
         d->Radius = 36;
         // From the radius alone the value would be centred at 62 + 36 + 14 = 112; this puts it 14
         // lower, still within the cell's height of 138.
         d->ValueY = 126;
         d->Common.Label = "Decay";
         d->Low = "short";
         d->High = "long";
         return d;
       },
       0.25,
       {shownAs::idle, shownAs::focused, shownAs::disabled}},
      {"choice",
       250,
       40,
       [] { return choiceOf(algorithmID, 80, 8, 160); },
       0.75,
       {shownAs::idle, shownAs::focused, shownAs::disabled}},
      {"choice_values",
       250,
       40,
       [] {
         auto c = choiceOf(mixID, 80, 8, 160);
         // Listed values give this choice a field to type in, so unlike the choice above it also
         // has a typing state.
         c->Values = {0, 25, 50, 100};
         return c;
       },
       0.5,
       {shownAs::idle, shownAs::focused, shownAs::disabled, shownAs::typing}},
      {"button",
       120,
       40,
       [] {
         // The button is given a label but no parameter ID, and its value of 0 is only a filler
         // for the look.
         auto b = std::make_shared<Button>();
         b->Common.Label = "Reset";
         b->X = 10;
         b->Y = 8;
         b->W = 100;
         return b;
       },
       0,
       {shownAs::idle, shownAs::focused, shownAs::pressed, shownAs::disabled}},
      {"number_field",
       200,
       40,
       [] {
         auto n = std::make_shared<NumberField>();
         n->Common.ID = mixID;
         n->X = 50;
         n->Y = 8;
         n->W = 140;
         n->LabelX = 8;
         return n;
       },
       0.3,
       {shownAs::idle, shownAs::focused, shownAs::disabled, shownAs::typing}},
      {"number_field_stacked",
       140,
       40,
       [] {
         auto n = std::make_shared<NumberField>();
         n->Common.ID = mixID;
         n->X = 10;
         n->Y = 8;
         n->W = 120;
         // One column of 18 holds both buttons, so the field is 120 − 18 = 102 wide.
         n->Stacked = 18;
         return n;
       },
       0.3,
       {shownAs::idle, shownAs::focused}},
  };
}

class ControlGolden : public PanelTest {};

TEST_F(ControlGolden, EveryKindInItsStates) {
  for (const kindCase& kind : kinds()) {
    Layout layout = reverbLayout();
    // Replacing the layout's controls leaves a single one, which is why the widget is found at
    // index 0.
    layout.Controls = {kind.make()};
    build(std::move(layout));
    widget& w = panel->At(0);
    for (double scale : {1.0, 2.0}) {
      RgbaImage strip;
      for (shownAs state : kind.states) {
        // A new look for each state, so no flag or entry carries over from the cell before.
        look with;
        with.value = kind.value;
        // A control being typed in also has the focus, so both states set the flag.
        with.focused = state == shownAs::focused || state == shownAs::typing;
        with.disabled = state == shownAs::disabled;
        with.pressed = state == shownAs::pressed;
        if (state == shownAs::typing) {
          entry typing;
          typing.start(&w, U"0.8 s");
          // Anchor and caret are set after start so that they decide the selection: from 1 to 3 in
          // "0.8 s" it covers ".8".
          typing.anchor = 1;
          typing.caret = 3;
          with.entry = typing;
        }
        appendCell(strip, w, with, kind.cellWidth, kind.cellHeight, scale);
      }
      const std::string name = std::string(kind.name) + "_x" + std::to_string(int(scale));
      SCOPED_TRACE(name);
      ExpectMatchesGolden(strip, goldenPath(name), "panelkit_golden", name);
    }
  }
}

TEST_F(ControlGolden, ReverbPanelAndItsList) {
  registry->Get(t60ID)->SetPlain(2200);
  key(native::KeyTab);  // focus on T60
  for (int scale : {1, 2}) {
    const int width = 320 * scale;
    const int height = 196 * scale;
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    // The same panel is painted at both scales without a rebuild, so the value and the focus set
    // above show in both images.
    panel->Paint(renderer::NewImage(pixels, width, height, width * 4), scale);
    const std::string name = "reverb_panel_x" + std::to_string(scale);
    ExpectMatchesGolden({width, height, pixels}, goldenPath(name), "panelkit_golden", name);
  }

  registry->Get(algorithmID)->SetNormalized(0.25);
  down(100, 170);
  // The press must have opened the list, since the lines below send it an event and read its size.
  ASSERT_TRUE(panel->List().has_value());
  // The y is 4 of padding, three rows of 24 and 6 more, which is 82: inside the fourth row and
  // away from its edges.
  native::Event move = pointer(native::EventPointerMove, 40, 4 + 24 * 3 + 6);
  panel->ListEvent(move);
  for (int scale : {1, 2}) {
    // The list's width can be fractional, so it is rounded up to keep the last, partly covered
    // column in the image.
    const int width = static_cast<int>(std::ceil(panel->List()->width * scale));
    const int height = static_cast<int>(panel->List()->height * scale);
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4));
    panel->PaintList(renderer::NewImage(pixels, width, height, width * 4), scale);
    const std::string name = "list_x" + std::to_string(scale);
    ExpectMatchesGolden({width, height, pixels}, goldenPath(name), "panelkit_golden", name);
  }
}

}  // namespace
}  // namespace corvan::panelkit::testing
