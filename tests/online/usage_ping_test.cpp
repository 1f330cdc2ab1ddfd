// The daily usage ping against a scripted network.
#include "online/usage_ping.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/store/key_value_store.h"
#include "refusing_store.h"
#include "scripted_http.h"

namespace pellora::online {
namespace {

using testing::ScriptedHttp;

// Shared by the tests as a constant; one that needs another setting changes a copy.
const UsagePing kPing{"https://play.example", "pellora", "windows", false};

TEST(UsagePing, OncePerUtcDayWithTheFirstPingMarked) {
  MemoryStore store;
  ScriptedHttp http;
  // The day is passed in as text, so the test moves from one day to the next without a clock.
  sendUsagePing(store, http, kPing, "2026-12-15");
  ASSERT_EQ(http.sent.size(), 1u);
  const net::HttpRequest& first = http.sent[0];
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.url, "https://play.example/api/hello");
  // `n` is 1 because the store held no earlier day; the next day's ping below carries 0.
  EXPECT_EQ(first.body, R"({"g":"pellora","p":"windows","n":1})");
  EXPECT_TRUE(first.keepAlive);
  EXPECT_EQ(first.headers,
            (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "text/plain"}}));
  EXPECT_EQ(store.get("brenvo.hello.pellora"), "2026-12-15");

  // The stored day equals today's, so the count stays at one.
  sendUsagePing(store, http, kPing, "2026-12-15");
  EXPECT_EQ(http.sent.size(), 1u);
  sendUsagePing(store, http, kPing, "2026-12-16");
  ASSERT_EQ(http.sent.size(), 2u);
  EXPECT_EQ(http.sent[1].body, R"({"g":"pellora","p":"windows","n":0})");
  EXPECT_EQ(store.get("brenvo.hello.pellora"), "2026-12-16");
}

TEST(UsagePing, SkippedOrUnstorableSendsNothing) {
  MemoryStore store;
  ScriptedHttp http;
  UsagePing skipped = kPing;
  skipped.skip = true;
  sendUsagePing(store, http, skipped, "2026-12-15");
  EXPECT_TRUE(http.sent.empty());
  EXPECT_EQ(store.get("brenvo.hello.pellora"), std::nullopt);

  // The day could not be stored: nothing goes out, so a broken store never pings every start.
  testing::RefusingStore refusing;
  // `http` has sent nothing so far, so an empty list still proves that this call sent nothing. It
  // follows that the day has to be stored before the request goes out.
  sendUsagePing(refusing, http, kPing, "2026-12-15");
  EXPECT_TRUE(http.sent.empty());
}

TEST(UsagePing, FailedPingIsNotSentAgainThatDay) {
  MemoryStore store;
  ScriptedHttp http;
  sendUsagePing(store, http, kPing, "2026-12-15");
  http.answer(0);  // no connection
  // The stored day marks an attempt, not a success: the failed ping leaves it in place, and the
  // next try comes with the next day.
  sendUsagePing(store, http, kPing, "2026-12-15");
  EXPECT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(store.get("brenvo.hello.pellora"), "2026-12-15");
}

// Hours 0 and 23 of one day must give the same key. With local time an offset of +1 would push 23h
// into the next day, and one of -1 would pull 0h into the day before.
TEST(UtcDayKey, FollowsUtcNotTheLocalDay) {
  using namespace std::chrono;
  struct Case {
    sys_days day;
    hours hour;
    const char* key;
  };
  // 31 December plus 24 hours is midnight of 1 January, so the year must turn as well; the 1999
  // case shows that month and day are padded to two digits.
  const Case cases[] = {
      {2026y / December / 15, 0h, "2026-12-15"},  {2026y / December / 15, 23h, "2026-12-15"},
      {2026y / December / 31, 24h, "2027-01-01"}, {2028y / February / 29, 12h, "2028-02-29"},
      {1999y / January / 2, 3h, "1999-01-02"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(utcDayKey(c.day + c.hour), c.key);
}

}  // namespace
}  // namespace pellora::online
