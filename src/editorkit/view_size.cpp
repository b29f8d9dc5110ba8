// The editor's sizes: host resizing, the size constraint, content scaling with its roll-back,
// and the repaint of the whole frame at the window's size.
#include <cmath>
#include <limits>

#include "editorkit/errors.h"
#include "editorkit/paint.h"
#include "editorkit/view.h"

namespace corvan::editorkit {
namespace {

// round(side × factor), halves away from zero; false when it does not fit a window side.
bool scaledSide(int32_t side, double factor, int32_t* scaled) {
  const double product = std::round(side * factor);
  if (!(product >= 1 && product <= std::numeric_limits<int32_t>::max())) return false;
  *scaled = static_cast<int32_t>(product);
  return true;
}

}  // namespace

Error view::Resize(plugin::EditorSize newSize) {
  if (newSize.Width <= 0 || newSize.Height <= 0) return ErrInvalidSize;
  const bool resizable = static_cast<bool>(opts.Constrain);
  if (!resizable && newSize != target) return ErrFixedSize;
  if (win) {
    if (Error err = win->Resize({newSize.Width, newSize.Height})) return err;
  }
  size = newSize;
  if (resizable) target = newSize;
  dirty = true;
  flush();
  return {};
}

plugin::EditorSize resizableView::ConstrainSize(plugin::EditorSize proposed) {
  plugin::EditorSize accepted = options().Constrain(proposed);
  if (accepted.Width < 1) accepted.Width = 1;
  if (accepted.Height < 1) accepted.Height = 1;
  return accepted;
}

Error view::SetScaleFactor(float factor) {
  if (!opts.Scalable && factor != 1) return ErrScalingNotSupported;
  // The host's 32-bit factor is widened exactly; the products are rounded in 64 bits.
  const double f = factor;
  if (!(f >= opts.MinScale && f <= opts.MaxScale)) return ErrScaleOutOfRange;
  const plugin::EditorSize logical = content->LogicalSize();
  plugin::EditorSize scaled;
  if (!scaledSide(logical.Width, f, &scaled.Width) ||
      !scaledSide(logical.Height, f, &scaled.Height)) {
    return ErrScaleOutOfRange;
  }
  const plugin::EditorSize previousTarget = target;
  const double previousScale = scale;
  target = scaled;
  scale = f;
  // Before attaching, the scaled size is what the host reads back and gives the window.
  if (!win) size = scaled;
  if (!win || target == size) return {};
  const uint64_t g = gen;
  Error err = ctx.RequestResize(scaled);
  if (err && gen == g && target == scaled && scale == f) {
    target = previousTarget;
    scale = previousScale;
  }
  return err;
}

void view::flush() {
  if (!dirty || !win) return;
  dirty = false;
  const native::Size reported = win->Size();
  native::Point pixels{reported.Width, reported.Height};
  if (opts.BackingResolution) pixels = win->BackingSize();
  if (reported.Width <= 0 || reported.Height <= 0) return;
  // The content keeps the scale of the size agreed with the host; a window the host made larger
  // by itself (as embedders do to fit their own toolbars) shows more background, never a
  // stretched content.
  const plugin::EditorSize logical = content->LogicalSize();
  if (logical.Width <= 0 || logical.Height <= 0) return;
  const double backingX = static_cast<double>(pixels.X) / reported.Width;
  const double backingY = static_cast<double>(pixels.Y) / reported.Height;
  const double scaleX = backingX * size.Width / logical.Width;
  const double scaleY = backingY * size.Height / logical.Height;
  const uint64_t g = gen;
  if (!PaintFrame(*content, pixels.X, pixels.Y, scaleX, scaleY, frame)) return;
  if (gen != g) return;
  // A window whose parent is gone refuses the frame; its destruction arrives as an event.
  win->Present(frame.View());
}

}  // namespace corvan::editorkit
