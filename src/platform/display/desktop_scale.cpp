/*
 * Tries three settings in order and returns at the first usable one. A setting that is present but
 * unusable adds its reason to the problem text and the search goes on, so a result can carry both
 * a scale and a complaint about an earlier setting. Text is trimmed and parsed strictly before its
 * range is checked.
 */
#include "platform/display/desktop_scale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pellora {

namespace {

constexpr double kBaseDpi = 96.0;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The whole of `text` as a finite number; none when anything else is there.
std::optional<double> number(std::string_view text) {
  text = trimmed(text);
  double value = 0;
  // Takes a dot as the decimal point whatever the locale. For "1.5x" parsing stops at the x, so
  // `end` falls short of the text and the value is refused; "inf" and "nan" do parse, hence the
  // finite check.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool inRange(double scale) {
  return scale >= kMinDesktopScale && scale <= kMaxDesktopScale;
}

void note(std::string& problems, const std::string& problem) {
  if (!problems.empty()) problems += "; ";
  problems += problem;
}

}  // namespace

std::optional<double> xftDpi(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi";
  while (!resources.empty()) {
    const auto end = resources.find('\n');
    const std::string_view line = trimmed(resources.substr(0, end));
    // A last line without a newline leaves nothing over, which ends the loop.
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    if (!line.starts_with(kName)) continue;
    const std::string_view rest = trimmed(line.substr(kName.size()));
    // The prefix alone is not enough: "Xft.dpiX: 96" leaves "X: 96" here and is skipped.
    if (!rest.starts_with(':')) continue;
    // The first matching line decides, even when its value is not a number.
    return number(rest.substr(1));
  }
  return std::nullopt;
}

DesktopScale desktopScale(const ScaleSources& sources) {
  DesktopScale result;
  // A blank value counts as unset and leaves no problem behind.
  if (const auto own = sources.environment("PELLORA_SCALE"); own && !trimmed(*own).empty()) {
    const std::optional<double> scale = number(*own);
    if (scale && inRange(*scale)) {
      result.scale = *scale;
      result.source = "PELLORA_SCALE";
      return result;
    }
    note(result.problem,
         "PELLORA_SCALE=\"" + *own + "\" is not a number from 0.5 to 4, so it is ignored");
  }

  if (const auto gdk = sources.environment("GDK_SCALE"); gdk && !trimmed(*gdk).empty()) {
    const std::optional<double> scale = number(*gdk);
    // The range starts at 0.5, but the whole-number test makes 1 the smallest value accepted; 1.5
    // is refused.
    if (scale && *scale == std::floor(*scale) && inRange(*scale)) {
      result.scale = *scale;
      result.source = "GDK_SCALE";
      return result;
    }
    note(result.problem,
         "GDK_SCALE=\"" + *gdk + "\" is not a whole number from 1 to 4, so it is ignored");
  }

  if (const auto resources = sources.xResources()) {
    if (const std::optional<double> dpi = xftDpi(*resources)) {
      if (inRange(*dpi / kBaseDpi)) {
        // 144 dpi gives 144 / 96 = 1.5.
        result.scale = *dpi / kBaseDpi;
        result.source = "Xft.dpi";
      } else {
        note(result.problem, "Xft.dpi " + std::to_string(std::lround(*dpi)) +
                                 " is outside 48 to 384, so it is ignored");
      }
    }
  }
  return result;
}

std::optional<std::string> EnvironmentScaleSources::environment(const char* name) const {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace pellora
