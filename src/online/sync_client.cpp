/*
 * Exchanges the player's record with the web service, one request at a time. sync() builds a call
 * from the record and the keys, and the answer's callback merges the reply, saves it, applies the
 * equipped items and rebuilds the panel. The syncing_ flag spans the whole exchange, and finish()
 * clears it. lastSig_ holds the signature of the record as last merged, which dirty() compares
 * with the present one.
 */
#include "online/sync_client.h"

#include <map>
#include <utility>

namespace pellora::online {

std::string_view outcomeText(SyncOutcome outcome) {
  switch (outcome) {
    case SyncOutcome::ok:
      return "ok";
    case SyncOutcome::unknown:
      return "unknown";
    case SyncOutcome::offline:
      break;
  }
  return "offline";
}

SyncClient::SyncClient(PlayerKeys& keys, net::HttpClient& http, std::string base, std::string game,
                       SyncHooks hooks)
    : keys_(keys),
      http_(http),
      base_(std::move(base)),
      game_(std::move(game)),
      hooks_(std::move(hooks)),
      self_(std::make_shared<SyncClient*>(this)) {}

SyncClient::~SyncClient() = default;

std::string SyncClient::sig() const {
  meta::MetaStore* store = hooks_.store ? hooks_.store() : nullptr;
  return store != nullptr ? online::sig(store->s()) : std::string();
}

bool SyncClient::dirty() const {
  meta::MetaStore* store = hooks_.store ? hooks_.store() : nullptr;
  // With no record to compare, or one that has never synced, the answer errs towards a sync.
  if (store == nullptr || !store->s().synced) return true;
  return online::sig(store->s()) != lastSig_;
}

void SyncClient::finish(SyncOutcome outcome, const Done& done) {
  // Cleared before the callback runs, so that done may start another sync.
  syncing_ = false;
  if (done) done(outcome);
}

void SyncClient::sync(SyncOptions options, Done done) {
  meta::MetaStore* store = hooks_.store ? hooks_.store() : nullptr;
  // A call made during a running sync is dropped, not queued, and reported as offline.
  if (store == nullptr || syncing_ || (!options.join && !keys_.isKeyOn())) {
    if (done) done(SyncOutcome::offline);
    return;
  }
  syncing_ = true;

  const meta::MetaRecord& record = store->s();
  const bool join = options.join.has_value();
  // A record that has synced before sends just its pend; a first sync or a join sends the whole of
  // gems.
  SyncCall call;
  call.join = join;
  // Held within what the service takes: a damaged record must not stop every sync for good.
  call.delta = wireDelta(record.synced && !join ? record.pend : record.gems);
  call.seq = join ? 1 : nextSeq(record.seq);
  call.player = join ? *options.join : keys_.getPlayerKey();
  call.device = keys_.getDeviceId();
  if (call.player.empty() || call.device.empty()) {  // the store cannot hold a key
    finish(SyncOutcome::offline, done);
    return;
  }

  net::HttpRequest request;
  request.method = "POST";
  request.url = base_ + "/api/sync";
  request.headers = {{"Content-Type", "application/json"}};
  request.body = syncRequestBody(game_, record, call);
  request.keepAlive = options.keepalive;

  // The callback may outlive the client. self_ is destroyed with it, so a failed lock means that
  // the client pointer must not be used.
  std::weak_ptr<SyncClient*> alive = self_;
  http_.send(std::move(request), [alive, call, done = std::move(done)](net::HttpResponse response) {
    const std::shared_ptr<SyncClient*> self = alive.lock();
    if (!self) return;  // the hub is gone; nothing to merge into
    SyncClient& client = **self;
    meta::MetaStore* store = client.hooks_.store ? client.hooks_.store() : nullptr;
    // Tested ahead of the general failure check, which would otherwise report an unknown key as
    // offline.
    if (response.status == 404) return client.finish(SyncOutcome::unknown, done);
    const std::optional<SyncAnswer> answer =
        response.success() ? readSyncAnswer(response.body) : std::nullopt;
    if (!answer || store == nullptr) return client.finish(SyncOutcome::offline, done);

    // The joined key replaces the old one only now, with a readable answer in hand.
    if (call.join) client.keys_.adoptKey(call.player);
    meta::MetaRecord& record = store->s();
    mergeSyncAnswer(record, *answer, call, client.hooks_.inCatalogue);
    static_cast<void>(store->save());  // a failed write leaves the merged record in memory
    // Taken after the merge, so dirty() stays false until the signature changes again.
    client.lastSig_ = online::sig(record);
    if (client.hooks_.apply) {
      // Loops over a copy, so the loop stays valid even if apply changes the equipped items.
      for (const auto& [slot, item] : std::map(record.eq)) {
        if (slot == "fx") continue;
        const bool known = client.hooks_.inCatalogue && client.hooks_.inCatalogue(item);
        if (known && store->owns(item)) client.hooks_.apply(slot, item);
      }
    }
    if (client.hooks_.rebuildPanel) client.hooks_.rebuildPanel();
    client.finish(SyncOutcome::ok, done);
  });
}

}  // namespace pellora::online
