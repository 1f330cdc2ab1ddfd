/*
 * Builds the hub when the boot starts it, stands its three layers in the boot's layer stack and
 * passes the shell's calls on to it. Until start() has run there is no hub, and each call then
 * does nothing or answers with none or false. Destruction takes the layers out of the stack again,
 * so the boot context has to outlive this part.
 */
#include "app/parts/hub_part.h"

#include <optional>
#include <utility>

#include "app/frame/frame_state.h"
#include "app/layers/layer.h"
#include "app/layers/layer_stack.h"
#include "app/shellpart/ui_layer_host.h"
#include "meta/hub/hub.h"
#include "meta/hub/hub_actions.h"
#include "ui/toolkit.h"

namespace pellora::app {
namespace {

// The hub's hooks made from the game's start record.
meta::HubHooks hooksFrom(const HubStartRecord& record) {
  meta::HubHooks hooks;
  hooks.game = record.game;
  hooks.title = record.title;
  hooks.version = record.version;
  for (const HubSlot& slot : record.slots)
    hooks.slots.push_back({slot.id, slot.name, slot.one});
  // The game's callback takes colours, not catalogue items: an item gives its deep and accent
  // colours, a null item gives none. The wrapper itself is never empty, so the test for a missing
  // callback has to be made inside it.
  hooks.apply = [apply = record.apply](std::string_view slot, const meta::CatalogueItem* item) {
    if (!apply) return;
    apply(slot, item != nullptr ? std::optional<ItemColours>(
                                      ItemColours{item->palette.deep, item->palette.accent})
                                : std::nullopt);
  };
  hooks.onOpen = record.onOpen;
  hooks.onClose = record.onClose;
  return hooks;
}

class HubPart final : public HubPort {
 public:
  HubPart(HubClock clock, HubExtender extend)
      : clock_(std::move(clock)), extend_(std::move(extend)) {}

  ~HubPart() override {
    if (context_ != nullptr)
      for (UiLayerHost* host : {&*panel_, &*toasts_, &*notice_})
        context_->layers.remove(*host);
  }

  void start(const HubStartRecord& record, BootContext& context) override {
    // A second start keeps the first hub and ignores the new record.
    if (hub_) return;
    // Also tells the destructor that there are layers to remove.
    context_ = &context;
    kit_ = std::make_unique<ui::Toolkit>(context.text);
    const FrameState& state = context.state;
    hub_ = std::make_unique<meta::Hub>(meta::HubEnv{context.store, context.timers, *kit_, clock_,
                                                    [&state] { return state.ratio; }});
    hub_->panelLayer().setOrder(stacking::kHubPanel);
    hub_->toastLayer().setOrder(stacking::kToasts);
    hub_->noticeLayer().setOrder(stacking::kNotice);
    // Only the panel's host gets a key handler. Its raw pointer holds because the hosts are
    // declared after hub_ and so are destroyed before it.
    panel_.emplace(hub_->panelLayer(), [hub = hub_.get()](const KeyDown& key) {
      return hub->panelKey(key.key, key.repeat);
    });
    toasts_.emplace(hub_->toastLayer());
    notice_.emplace(hub_->noticeLayer());
    for (UiLayerHost* host : {&*panel_, &*toasts_, &*notice_})
      context.layers.add(*host);
    hub_->resize({state.width, state.height});
    if (extend_) extend_(*hub_, context);
    hub_->init(hooksFrom(record));
  }

  void autoDaily() override {
    if (hub_) hub_->autoDaily();
  }

  void visibilityChanged(bool visible) override {
    if (hub_ && hub_->extensions.visibilityChanged) hub_->extensions.visibilityChanged(visible);
  }

  [[nodiscard]] std::optional<ui::Element> menuBar() override {
    return hub_ ? hub_->menuBar() : std::nullopt;
  }

  void points(int n) override {
    if (hub_) hub_->points(n);
  }

  bool action(const ui::Action& action) override {
    // An action that is neither a hub id nor sharing gives false without reaching the hub.
    const bool ours =
        !meta::actions::hubId(action.name).empty() || action.name == meta::actions::kShare;
    return hub_ && ours && hub_->click(action);
  }

  void decorateResults(ui::Element& card) override {
    if (hub_) hub_->decorateResults(card);
  }

 private:
  HubClock clock_;
  HubExtender extend_;
  BootContext* context_ = nullptr;
  std::unique_ptr<ui::Toolkit> kit_;
  std::unique_ptr<meta::Hub> hub_;
  std::optional<UiLayerHost> panel_, toasts_, notice_;
};

}  // namespace

std::unique_ptr<HubPort> makeHubPart(HubClock clock, HubExtender extend) {
  return std::make_unique<HubPart>(std::move(clock), std::move(extend));
}

}  // namespace pellora::app
