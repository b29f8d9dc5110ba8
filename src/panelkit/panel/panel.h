// The Panel: the live form of a layout. It holds the built controls, routes pointer, wheel and
// key events to them, keeps the keyboard focus, brackets every change with the host's edit
// calls, opens the text entry and the drop-down list, and repaints when what it would paint
// differs from what it painted last. UI thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editorkit/param_drag.h"
#include "errors/error.h"
#include "framework/editor/editor.h"
#include "native/event.h"
#include "panelkit/canvas/canvas.h"
#include "panelkit/controls/widget.h"
#include "panelkit/entry/file_dialog.h"
#include "panelkit/entry/text_entry.h"
#include "panelkit/panel/layout.h"

namespace corvan::panelkit {

class choiceWidget;

inline constexpr double dragRange = 200;  // vertical travel for the whole sweep
inline constexpr double fineDrag = 10;    // its divisor with Shift held
inline constexpr std::chrono::milliseconds doubleClick{400};
inline constexpr double doubleReach = 4;
inline constexpr std::chrono::milliseconds repeatDelay{400};
inline constexpr std::chrono::milliseconds repeatPeriod{50};
inline constexpr double listRow = 24;
inline constexpr double listMargin = 4;
inline constexpr std::chrono::milliseconds reopenDelay{250};

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// The open drop-down list, in its own logical coordinates.
struct list {
  choiceWidget* of = nullptr;
  double width = 0;
  double height = 0;
  int64_t hover = 0;
  int64_t down = -1;  // the row the primary button went down on
};

class Panel {
 public:
  // Builds every control of the layout in order; the first error makes no panel. `params`
  // must outlive the panel.
  static Result<std::unique_ptr<Panel>> New(const plugin::EditorParameterAccess& params,
                                            const Source& source, Layout layout);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  bool Event(const native::Event& event);
  void Tick();
  // Paints the whole panel into `image` at `scale` pixels per logical unit.
  void Paint(const renderer::Image& image, double scale);
  // Paints the open drop-down list into the pop-up's image.
  void PaintList(const renderer::Image& image, double scale);
  void Attach(Window& window);
  void Detach();
  bool ListEvent(const native::Event& event);

  const panelkit::Layout& Layout() const { return layout; }
  editorkit::ParamDrag& Drag() { return drag; }
  // The clock the panel measures intervals with (the steady clock unless replaced).
  void SetClock(Clock clock) { now = std::move(clock); }

  // Starts a chooser process; `done` gets the chosen path on a later tick, if the panel is
  // still attached as it was. Replaces a running one.
  Error StartFileDialog(const std::vector<std::string>& argv,
                        std::function<void(const std::string&)> done);

  // For the controls.
  double value(const widget& w) const;
  void set(widget& w, double v);
  bool hold(widget& w);
  void change(double v);
  void release();
  void open(widget& w);
  void openList(choiceWidget& c);
  void nudgeHeld(widget& w);
  // A held control's drag starts from the pointer at (x, y).
  void startDrag(double x, double y);
  // The last press no longer counts as the first of a double click.
  void forgetClick() { click.reset(); }
  void invalidate() {
    if (window != nullptr) window->Invalidate();
  }
  // A held number-field button: the direction of its repeats and when the first is due.
  void startRepeat(int direction);
  bool isHeld(const widget& w) const { return held == &w; }

  // Read by painting and tests.
  const std::optional<panelkit::entry>& Entry() const { return entry; }
  const std::optional<panelkit::list>& List() const { return list; }
  const widget* Focused() const { return focus; }
  size_t Count() const { return widgets.size(); }
  widget& At(size_t index) { return *widgets[index]; }
  // The looks of every control as they would be painted now.
  void looks(std::vector<look>& into) const;

 private:
  explicit Panel(const plugin::EditorParameterAccess& parameters, panelkit::Layout built);

  bool press(const native::Event& event);
  bool pointerUp(const native::Event& event);
  bool move(const native::Event& event);
  bool wheel(const native::Event& event);
  bool key(const native::Event& event);
  bool keyEquivalent(const native::Event& event);
  void nextFocus(bool back);
  // The first enabled control hit at (x, y), and the part hit.
  std::pair<widget*, part> at(double x, double y) const;
  bool doubled(widget* w, part where, const native::Event& event);
  void states(std::vector<State>& into) const;

  // Applies (commits) the open entry; false when that detached the panel or removed the window.
  bool apply();
  void typed(const native::Event& event);
  // Puts the entry's caret at the position nearest to x, nothing selected.
  void placeCaret(double x);
  bool clipboardKey(char32_t letter);
  void closeList();
  void dismissList();
  void choose(int64_t index);
  void listKey(const native::Event& event);
  void fileChosen();
  void closeFileDialog();
  bool stillAttached(uint64_t expected) const {
    return window != nullptr && attachment == expected;
  }

  panelkit::Layout layout;
  const plugin::EditorParameterAccess* params;
  std::vector<std::unique_ptr<widget>> widgets;
  Window* window = nullptr;
  editorkit::ParamDrag drag;
  canvas windowCanvas;
  canvas popupCanvas;
  Clock now;
  uint64_t attachment = 0;
  widget* focus = nullptr;
  bool tabbed = false;
  widget* held = nullptr;
  double lastX = 0;
  double lastY = 0;
  std::chrono::steady_clock::time_point repeat{};
  int step = 0;
  struct lastPress {
    widget* w = nullptr;
    part where = partNone;
    double x = 0;
    double y = 0;
    std::chrono::steady_clock::time_point at{};
  };
  std::optional<lastPress> click;
  std::optional<panelkit::entry> entry;
  std::optional<panelkit::list> list;
  struct closedList {
    widget* w = nullptr;
    std::chrono::steady_clock::time_point at{};
  };
  std::optional<closedList> closed;
  std::vector<look> painted;
  mutable std::vector<look> current;  // the tick's looks, kept to avoid allocating per tick
  std::unique_ptr<fileDialog> files;
};

}  // namespace corvan::panelkit
