// The share and game actions with a recording clipboard, browser and toast.
#include "meta/share/sharer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellora::meta {
namespace {

// Stands in for the clipboard, browser and toast. The two flags set what the hooks report back, so
// a test can make either one fail before it calls the sharer.
struct Recorder {
  bool browserWorks = true;
  bool clipboardWorks = true;
  std::vector<std::string> copied, opened, toasts;

  // The hooks hold a pointer to this recorder, so it must outlive the sharer; the tests declare it
  // first for that reason.
  ShareHooks hooks() {
    return {[this](std::string_view t) {
              // A failing clipboard records nothing, as nothing was copied, while the browser hook
              // below records the address even when it fails, so attempts can be seen.
              if (clipboardWorks) copied.emplace_back(t);
              return clipboardWorks;
            },
            [this](std::string_view a) {
              opened.emplace_back(a);
              return browserWorks;
            },
            [this](std::string t) { toasts.push_back(std::move(t)); }};
  }
};

const ShareAddresses kAddresses{"https://play.brenvo.com", "https://brenvo.com", "https://wa.me/"};
constexpr std::string_view kText = "Out of moves in pellora. Can you beat me?";
const std::string kMessage = std::string(kText) + " https://play.brenvo.com/pellora/";
// This is kMessage percent-encoded by hand: a space becomes %20, ? %3F, : %3A and / %2F. Change it
// together with kText or the page address.
const std::string kShareAddress =
    "https://wa.me/?text=Out%20of%20moves%20in%20pellora.%20Can%20you%20beat%20me%3F%20"
    "https%3A%2F%2Fplay.brenvo.com%2Fpellora%2F";

TEST(Sharer, CopiesTheMessageOpensTheMessagingAddressAndSaysSo) {
  Recorder r;
  Sharer sharer("pellora", kAddresses, r.hooks());
  sharer.share(kText);
  EXPECT_EQ(r.copied, std::vector<std::string>{kMessage});
  EXPECT_EQ(r.opened, std::vector<std::string>{kShareAddress});
  EXPECT_EQ(r.toasts, std::vector<std::string>{std::string(kShareCopiedToast)});
}

TEST(Sharer, AClipboardThatFailsStillShares) {
  Recorder r;
  r.clipboardWorks = false;
  Sharer sharer("pellora", kAddresses, r.hooks());
  // The clipboard's result does not stop the share: the messaging address carries the whole
  // message by itself.
  sharer.share(kText);
  EXPECT_EQ(r.opened, std::vector<std::string>{kShareAddress});
  EXPECT_EQ(r.toasts, std::vector<std::string>{std::string(kShareCopiedToast)});
}

// Without a browser the shared message stays on the clipboard, where its toast says it is;
// only an address with no message of its own (a game's page) is copied in its place.
TEST(Sharer, WithoutABrowserTheMessageStaysCopiedAndOnlyAGamesAddressIsCopiedInstead) {
  Recorder r;
  r.browserWorks = false;
  Sharer sharer("pellora", kAddresses, r.hooks());
  sharer.share(kText);
  EXPECT_EQ(r.opened, std::vector<std::string>{kShareAddress});
  EXPECT_EQ(r.copied, std::vector<std::string>{kMessage});
  EXPECT_EQ(r.toasts, std::vector<std::string>{std::string(kShareCopiedToast)});

  // `opened` is not cleared, so only copies and toasts are compared after this point.
  r.copied.clear(), r.toasts.clear();
  sharer.openGame("wordlo");
  EXPECT_EQ(r.copied, std::vector<std::string>{"https://brenvo.com/games/wordlo/"});
  EXPECT_EQ(r.toasts, std::vector<std::string>{std::string(kNoBrowserToast)});
}

TEST(Sharer, OpensTheMakersGamePage) {
  Recorder r;
  Sharer sharer("pellora", kAddresses, r.hooks());
  sharer.openGame("tiletown");
  EXPECT_EQ(r.opened, std::vector<std::string>{"https://brenvo.com/games/tiletown/"});
  // Copying and a toast are the fallback for a missing browser; when the page opens, neither may
  // happen.
  EXPECT_TRUE(r.copied.empty());
  EXPECT_TRUE(r.toasts.empty());
}

// Empty hooks must be skipped, not called, as calling an empty std::function throws. The message
// is still built without them.
TEST(Sharer, NoHooksDoNothingHarmful) {
  Sharer sharer("pellora", kAddresses, {});
  sharer.share(kText);
  sharer.openGame("wordlo");
  EXPECT_EQ(sharer.message("x"), "x https://play.brenvo.com/pellora/");
}

}  // namespace
}  // namespace pellora::meta
