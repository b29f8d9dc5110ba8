// One open host parameter edit driven by the editor: Begin opens it (BeginEdit), Set sends values
// (PerformEdit), End closes it (EndEdit). The kit ends every drag it tracks when its window goes
// away, so a host never keeps an edit open that nobody will finish.
#pragma once

#include <cstdint>

#include "errors/error.h"
#include "framework/editor/editor.h"

namespace corvan::editorkit {

// Returned by Begin for a parameter the host does not have.
extern const Error ErrUnknownParameter;

class ParamDrag {
 public:
  ParamDrag() = default;
  explicit ParamDrag(const plugin::EditorParameterAccess* params) : Params(params) {}

  // The parameter access the edits go to; without one every parameter is unknown. It must
  // outlive the drag (the editor context that owns it is kept by the view).
  const plugin::EditorParameterAccess* Params = nullptr;
  // Drag geometry for contents that turn pointer travel into values themselves: the travel
  // that covers the whole range, the factor of a fine drag, and the drag's direction.
  double Range = 0;
  double Fine = 0;
  bool Horizontal = false;

  // Ends an open edit first, then opens one on `id` starting at the parameter's current value;
  // (x, y) is where the drag starts. "editorkit: unknown parameter" when the host does not have
  // the parameter; BeginEdit's error when the host refuses (the drag then stays closed).
  Error Begin(uint32_t id, double x, double y);
  // Sends v, clamped to 0..1, as the parameter's new value. Ignored without an open edit and for
  // NaN, which names no value.
  void Set(double v);
  // Closes the open edit (EndEdit) and returns its error; nothing without one.
  Error End();

  bool Active() const { return active; }
  uint32_t ID() const { return id; }
  // The last value sent (the parameter's value when the edit began, until the first Set).
  double Value() const { return value; }
  // The drag coordinate at the start: x for a horizontal drag, -y otherwise (so that moving up
  // increases it, as it does the value).
  double Last() const { return last; }

 private:
  uint32_t id = 0;
  bool active = false;
  double value = 0;
  double last = 0;
};

}  // namespace corvan::editorkit
