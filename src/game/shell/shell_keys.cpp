// GameShell: the keys. A key does what the button or tap it stands for does, through the same
// action or the board's own tap; surfaceInput asks for the frame that shows it.
#include <optional>
#include <string_view>

#include "game/screens/actions.h"
#include "game/screens/buttons.h"
#include "game/shell/game_shell.h"
#include "ui/query.h"

namespace pellora::game {
namespace {

namespace actions = screens::actions;

ui::Action act(std::string_view name, std::string_view argument = {}) {
  return ui::Action{std::string(name), std::string(argument)};
}

bool pressKey(std::string_view name) {
  return name == "Enter" || name == " ";
}

// Tubes 1 to 10 by the digits 1 to 9 and 0: the index of the tube, from 0.
std::optional<int> digitTube(std::string_view name) {
  if (name.size() != 1 || name[0] < '0' || name[0] > '9') return std::nullopt;
  return name[0] == '0' ? 9 : name[0] - '1';
}

std::optional<KeyStep> arrowStep(std::string_view name) {
  if (name == "ArrowLeft") return KeyStep::left;
  if (name == "ArrowRight") return KeyStep::right;
  if (name == "ArrowUp") return KeyStep::up;
  if (name == "ArrowDown") return KeyStep::down;
  return std::nullopt;
}

bool extraTubeKey(const KeyDown& k) {
  return (k.ctrl && k.key == "t") || k.key == "+" || (k.shift && k.key == "=");
}

}  // namespace

// As the booster's button: it is disabled, and does nothing at all, once none is left.
void GameShell::useBooster(std::string_view id) {
  if (record_.boosterCount(id) >= 1) dispatch(act(actions::kBoost, id));
}

void GameShell::key(const KeyDown& k) {
  const std::string_view name = k.key;
  const std::optional<KeyStep> step = arrowStep(name);
  if (k.repeat && !step) return;  // a held key acts once; a held arrow keeps moving
  if (cardOpen()) {
    if (name == "Escape") {
      dispatch(act(actions::kClose));
    } else if (pressKey(name)) {
      const ui::Element* main = ui::findFirst(*cards_.root(), ui::withTag(screens::kMainTag));
      if (main != nullptr && main->action() && main->enabled()) dispatch(*main->action());
    }
    return;
  }
  if (mode_ != Mode::play || !board_ || ended_) return;
  if (name == "Escape") {
    dispatch(act(actions::kPause));
  } else if (const std::optional<int> tube = digitTube(name); tube && !k.ctrl) {
    keyHints_ = true;
    board_->showKeyHints(true);
    board_->tapTube(*tube);
  } else if (k.ctrl && name == "z") {
    useBooster("undo");
  } else if (extraTubeKey(k)) {
    useBooster("tube");
  } else if (step) {
    hud_.dropKeyFocus();  // one ring at a time
    board_->moveKeyFocus(*step);
  } else if (pressKey(name)) {
    board_->tapKeyFocused();
  }
}

}  // namespace pellora::game
