// The editor kit's entry point: a content and its options become a complete plug-in editor.
#pragma once

#include <memory>

#include "editorkit/content.h"
#include "editorkit/errors.h"
#include "editorkit/options.h"
#include "editorkit/paint.h"
#include "editorkit/param_drag.h"
#include "editorkit/window_opener.h"
#include "framework/editor/editor.h"

namespace corvan::editorkit {

// An editor showing `content` (none without one). It is always a ScalableEditor, an
// EditorInput and a NativeWindowEditor, and a ResizableEditor exactly when the options have a
// Constrain function. Its window comes from `windows`: the native X11 child window unless a caller
// (a test, or a tool that paints without a display) gives another opener.
std::unique_ptr<plugin::EditorView> New(const plugin::EditorContext& context,
                                        std::shared_ptr<Content> content, Options options,
                                        std::shared_ptr<WindowOpener> windows = NativeWindows());

}  // namespace corvan::editorkit
