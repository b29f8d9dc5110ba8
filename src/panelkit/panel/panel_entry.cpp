// The panel's text entry: opening it on a control, editing keys, clipboard shortcuts and
// applying the typed value.
#include "panelkit/entry/entry_view.h"
#include "panelkit/panel/panel.h"

namespace corvan::panelkit {

using namespace native;

// Runs the in-place text edit of a control's value. An entry starts with the value as editable
// text, key events change it, and apply() closes it and hands a changed, parsable text to set().
// Copying and cutting go straight to the window, while a paste is only requested here and its text
// comes back later as a clipboard event. typed() needs an open entry; the other methods check for
// one.
void Panel::open(widget& w) {
  if (!w.field()) return;
  entry.emplace();
  entry->start(&w, fromUTF8(w.data().editable(value(w))));
  invalidate();
}

// Returns false only when setting the value ended the attachment it began under; callers must then
// stop using their widget pointers. Text that does not parse closes the entry and leaves the value
// alone.
bool Panel::apply() {
  if (!entry) return true;
  // The entry is moved out and closed before set() runs, so code reached from there finds no open
  // entry.
  const panelkit::entry closing = std::move(*entry);
  entry.reset();
  invalidate();
  if (closing.text == closing.before) return true;
  widget& w = *closing.w;
  const std::optional<double> parsed = w.data().parse(toUTF8(closing.text), value(w));
  if (!parsed) return true;
  const uint64_t started = attachment;
  set(w, *parsed);
  return stillAttached(started);
}

void Panel::placeCaret(double x) {
  if (!entry) return;
  const std::optional<rect> area = entry->w->field();
  if (!area) return;
  entry->moveTo(nearestPosition(*entry, *area, x), false);
}

void Panel::typed(const native::Event& event) {
  const bool shift = (event.Mods & ModShift) != 0;
  const bool control = (event.Mods & ModControl) != 0;
  const bool alt = (event.Mods & ModAlt) != 0;
  const bool meta = (event.Mods & ModMeta) != 0;
  switch (event.Key) {
    case KeyLeft:
      entry->moveBy(-1, shift);
      break;
    case KeyRight:
      entry->moveBy(1, shift);
      break;
    case KeyHome:
      entry->moveTo(0, shift);
      break;
    case KeyEnd:
      entry->moveTo(entry->text.size(), shift);
      break;
    case KeyEnter:
      apply();
      return;
    case KeyEscape:
      entry.reset();
      break;
    case KeyBackspace:
      entry->erase(-1);
      break;
    case KeyDelete:
      entry->erase(1);
      break;
    default: {
      bool shortcut = false;
      // Control with Alt is not a shortcut, because AltGr arrives as that pair on some keyboards
      // and must still type its character.
      if (control && !alt && event.Key == KeyNone) {
        char32_t letter = event.RawKey;
        if (letter >= 'A' && letter <= 'Z') letter = letter - 'A' + 'a';
        shortcut = clipboardKey(letter);
      }
      if (!shortcut && event.Rune != 0 && (!control || alt) && !meta && entry) {
        const char32_t typedCharacter[] = {static_cast<char32_t>(event.Rune), 0};
        entry->insert(typedCharacter);
      }
    }
  }
  invalidate();
}

bool Panel::clipboardKey(char32_t letter) {
  if (!entry) return false;
  switch (letter) {
    case 'a':
      entry->selectAll();
      break;
    case 'c':
    case 'x':
      if (entry->hasSelection() && window != nullptr) {
        window->SetClipboardText(toUTF8(entry->selected()));
        if (letter == 'x' && entry) entry->insert(U"");
      }
      break;
    case 'v':
      if (window != nullptr) window->RequestClipboardText();
      break;
    default:
      return false;
  }
  invalidate();
  return true;
}

}  // namespace corvan::panelkit
