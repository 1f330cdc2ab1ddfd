#include "config/digit_grouping.h"

#include <locale>
#include <stdexcept>

namespace pellora {
namespace {

// One code point in UTF-8.
std::string utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

std::string groupDigits(long long value, const std::string& separator) {
  const bool negative = value < 0;
  // Through unsigned, so the most negative value has a magnitude too.
  unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  const std::string digits = std::to_string(magnitude);
  std::string out = negative ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string localeThousandsSeparator() {
  try {
    // The wide facet carries separators that are no single byte (a narrow no-break space).
    const std::locale user("");
    const auto& punct = std::use_facet<std::numpunct<wchar_t>>(user);
    const wchar_t sep = punct.thousands_sep();
    if (punct.grouping().empty() || sep == 0) return ",";
    return utf8(static_cast<char32_t>(sep));
  } catch (const std::runtime_error&) {
    return ",";  // a locale named in the environment that the system does not have
  }
}

}  // namespace pellora
