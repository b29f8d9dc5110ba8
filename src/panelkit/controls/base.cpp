// Building a control's base and the value logic shared by every control kind.
#include "panelkit/controls/base.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "errors/format.h"
#include "panelkit/controls/number_text.h"

namespace corvan::panelkit {

namespace {

// The text as a 64-bit float; the whole text must be the number (a leading '+' is allowed).
std::optional<double> readFloat(std::string_view text) {
  // from_chars takes no leading '+', so one is dropped here. "+-5" and "++5" keep theirs and fail
  // below, as does a lone "+".
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto result =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Overflowing texts read as infinities (and are then rejected), tiny ones as zero.
    if (result.ptr != text.data() + text.size()) return std::nullopt;
    return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  // Leftover characters reject the text: "12x" is no number rather than 12.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

double base::snap(double v) const {
  // clamp would pass a NaN through, since every comparison with it is false; it becomes 0 first.
  if (std::isnan(v)) v = 0;
  v = std::clamp(v, 0.0, 1.0);
  if (steps > 0) {
    const double count = static_cast<double>(steps);
    // With 4 steps, 0.6 gives 2.4, rounds to 2 and returns 0.5.
    v = std::round(v * count) / count;
  }
  return v;
}

double base::moved(double v, double n) const {
  const double notch = steps > 0 ? 1.0 / static_cast<double>(steps) : 0.01;
  // Snapping first makes the move start on a step: with 4 steps, 0.6 moved by 1 goes from 0.5 to
  // 0.75. The outer snap holds the result within 0 to 1.
  return snap(snap(v) + n * notch);
}

int64_t base::index(double v) const {
  // Rounded because the cast alone would truncate a product just below a whole number. A
  // continuous control has steps 0 and so index 0.
  return static_cast<int64_t>(std::round(snap(v) * static_cast<double>(steps)));
}

bool base::enabled() const {
  // A read-only parameter stays disabled whatever the Enabled callback would say.
  if (param != nullptr && (param->Flags & param::IsReadOnly) != 0) return false;
  if (common.Enabled) return common.Enabled();
  return true;
}

bool base::keep(double v) const {
  // Edit comes before Local: when both are given, only the callback gets the value.
  if (common.Edit) {
    common.Edit(v);
    return true;
  }
  if (common.Local) {
    common.Local->SetNormalized(v);
    return true;
  }
  return false;
}

bool base::editsHost() const { return param != nullptr && !common.Local && !common.Edit; }

std::string base::shown(double v) const {
  if (common.Format) return common.Format(v);
  if (param == nullptr) return common.Label;
  std::string text(trimmed(param->FormatValue(v)));
  // The unit is added only if the formatted text lacks it: "12" becomes "12 ms", while "12 ms"
  // stays.
  if (!param->Unit.empty() && !endsWith(text, param->Unit)) {
    text += ' ';
    text += param->Unit;
  }
  return text;
}

std::string base::editable(double v) const {
  std::string text = shown(v);
  const splitText parts = split(text);
  if (parts.number.empty()) return text;
  return std::string(parts.number);
}

std::string base::label() const {
  if (!common.Label.empty() || param == nullptr) return common.Label;
  return param->Name;
}

std::optional<double> base::parse(std::string_view text, double v) const {
  if (common.Parse) {
    // The callback returns a plain value, so a parameter is needed to normalize it.
    const auto [plain, ok] = common.Parse(text);
    if (!ok || !std::isfinite(plain) || param == nullptr) return std::nullopt;
    return snap(param->Normalize(plain));
  }
  if (param == nullptr) return std::nullopt;
  const splitText parts = split(text);
  if (parts.number.empty()) {
    // "inf" or "NaN" read as numbers but name no value.
    const std::string_view whole = trimmed(text);
    if (readFloat(whole)) return std::nullopt;
    // Text without a number, such as an entry's name, is left to the parameter's own parser.
    auto [normalized, err] = param->ParseValue(whole);
    if (err) return std::nullopt;
    return snap(normalized);
  }

  const std::string_view unit = parts.unit;
  const std::string& own = param->Unit;
  double factor = 0;
  // Both "2k" and "2 kHz" read as 2000 for a parameter in Hz.
  if (equalFold(unit, "k") ||
      (!own.empty() && unit.size() == own.size() + 1 && equalFold(unit.substr(0, 1), "k") &&
       equalFold(unit.substr(1), own))) {
    factor = 1000;
  } else if (unit.empty() || equalFold(unit, own)) {
    // The formatter may show another unit than the parameter's own; the unit shown at the current
    // value v is taken unscaled. This precedes the seconds case, so a display already in "s" is
    // not multiplied.
    factor = 1;
  } else if (const std::string current = shown(v); equalFold(unit, split(current).unit)) {
    factor = 1;
  } else if (unit == "s" && own == "ms") {
    factor = 1000;
  } else {
    // An unknown unit rejects the entry instead of being ignored.
    return std::nullopt;
  }

  std::string number(parts.number);
  // A decimal comma is accepted: "1,5" becomes "1.5". Only the first is replaced.
  if (const size_t comma = number.find(','); comma != std::string::npos) number[comma] = '.';
  // Scaled entries skip ParseValue, which would see the number without its factor. If it fails on
  // an unscaled one, the plain reading below is tried.
  if (factor == 1) {
    auto [normalized, err] = param->ParseValue(number);
    if (!err) return snap(normalized);
  }
  const std::optional<double> read = readFloat(number);
  if (!read) return std::nullopt;
  const double plain = *read * factor;
  // Catches the infinities readFloat returns and an overflow from the factor.
  if (!std::isfinite(plain)) return std::nullopt;
  return snap(param->Normalize(plain));
}

Result<base> newBase(const Control& control, const Source& source, std::string_view title) {
  base built;
  built.common = control.common();
  // A Local parameter wins over the ID, and the source is then not asked.
  if (built.common.Local) {
    built.param = built.common.Local.get();
  } else if (control.editsParameter()) {
    built.param = source.Get(built.common.ID);
  }
  if (built.param == nullptr) {
    if (!control.editsParameter()) return {std::move(built), {}};
    return {{}, Errorf("panelkit: %q has no parameter %d", title, built.common.ID)};
  }
  built.steps = built.param->StepCount;
  if (const double step = built.common.Step; step != 0) {
    const double n = (built.param->Max - built.param->Min) / step;
    // A range of 0 to 10 with step 0.5 gives 20 steps; step 3 gives 3.33 and fails. A negative or
    // NaN step fails too, and the tolerance absorbs floating-point error.
    if (!std::isfinite(n) || n < 1 || std::abs(n - std::round(n)) > 1e-6) {
      return {
          {},
          Errorf("panelkit: the step %g does not divide the range of %q", step, built.param->Name)};
    }
    // Replaces the parameter's StepCount. Rounding matters: 0.3 / 0.1 is slightly below 3 and
    // would truncate to 2.
    built.steps = static_cast<int64_t>(std::round(n));
  }
  return {std::move(built), {}};
}

}  // namespace corvan::panelkit
