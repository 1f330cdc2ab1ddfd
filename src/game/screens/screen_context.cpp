/*
 * Spells out preview picture paths and grouped scores for the screens; look "water" with index 2
 * gives "/art/water/t2.webp".
 */
#include "game/screens/screen_context.h"

#include "config/digit_grouping.h"

namespace pellora::game::screens {

std::string art::lookTile(std::string_view lookId, int index) {
  return "/art/" + std::string(lookId) + "/t" + std::to_string(index) + ".webp";
}

std::string ScreenContext::score(long long value) const {
  return groupDigits(value, thousandsSeparator);
}

}  // namespace pellora::game::screens
