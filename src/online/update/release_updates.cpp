/*
 * Carries an update in stages from the manifest to a started installer. install downloads the
 * release, and verifyAndUnpack then starts a thread that verifies the signature and only
 * afterwards unpacks. That thread leaves its completion in Background's list under the mutex, and
 * deliver runs it on the caller's thread, where the installer is started. Without calls to
 * deliver, a verified release never starts and its `done` is never called.
 */
#include "online/update/release_updates.h"

#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "online/update/minisign.h"
#include "platform/files/utf8_path.h"

namespace pellora::online {

namespace {

constexpr int kNameTries = 32;
constexpr const char* kFolderUnchecked = "the update folder cannot be checked for a free name";

// A name under `folder` that nothing uses yet; none when no free one is found in a few tries
// (a folder that cannot be checked answers every try with an error).
std::optional<std::filesystem::path> freshName(const std::filesystem::path& folder,
                                               const std::string& prefix,
                                               const std::string& ending) {
  std::random_device random;
  for (int i = 0; i < kNameTries; ++i) {
    // Two 32-bit values as eight hex digits each make 16 characters, plus one for the terminator.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%08x%08x", random(), random());
    std::filesystem::path path = folder / (prefix + digits + ending);
    std::error_code error;
    // exists also answers false when it fails, so the error must be tested too, or an unreadable
    // folder would seem to offer a free name. Nothing is created here: the name is free only at
    // the moment of the check.
    if (!std::filesystem::exists(path, error) && !error) return path;
  }
  return std::nullopt;
}

void removeAll(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string answerError(const net::HttpResponse& response, const std::string& what) {
  // Status 0 is taken as no answer at all, so the client's own error is given instead of a status
  // number.
  if (response.status == 0) return what + " could not be fetched: " + response.error;
  return what + " could not be fetched: the service answered " + std::to_string(response.status);
}

}  // namespace

// The verifying thread and the completions it leaves for `deliver`.
struct ReleaseUpdates::Background {
  // Set in the constructor before any thread starts, which is why post may read it without the
  // lock.
  std::function<void()> wake;
  std::mutex mutex;
  std::vector<std::function<void()>> ended;  // guarded by mutex
  std::vector<std::thread> threads;          // interface thread only

  void post(std::function<void()> completion) {
    {
      std::lock_guard lock(mutex);
      ended.push_back(std::move(completion));
    }
    // Called after the lock is released, so a wake that leads straight to deliver does not meet a
    // held mutex.
    if (wake) wake();
  }
};

ReleaseUpdates::ReleaseUpdates(net::HttpClient& http, ReleaseUpdatesConfig config,
                               InstallerStarter start, std::function<void()> wake)
    : http_(http),
      config_(std::move(config)),
      start_(std::move(start)),
      background_(std::make_unique<Background>()) {
  background_->wake = std::move(wake);
}

// The threads use config_ and the Background object, so they are joined before any member is
// destroyed. Finished threads stay in the list and are joined here too, since destroying a
// joinable std::thread ends the program.
ReleaseUpdates::~ReleaseUpdates() {
  for (std::thread& thread : background_->threads)
    thread.join();
}

void ReleaseUpdates::check(std::function<void(ManifestReading)> done) {
  net::HttpRequest request;
  request.url = config_.endpoint;
  request.noCache = true;
  // The callback reads config_ through `this`, so it must not run after this object is gone.
  http_.send(std::move(request), [this, done = std::move(done)](net::HttpResponse response) {
    if (!response.success()) {
      done({std::nullopt, false, answerError(response, "the release manifest")});
      return;
    }
    done(readManifest(response.body, config_.runningVersion));
  });
}

void ReleaseUpdates::install(const ReleaseOffer& offer,
                             std::function<void(std::string error)> done) {
  std::error_code error;
  std::filesystem::create_directories(config_.folder, error);
  if (error) {
    // Failures before the request is sent call `done` directly, before install returns.
    done("the update folder cannot be made");
    return;
  }
  std::optional<std::filesystem::path> named = freshName(config_.folder, "release-", ".download");
  if (!named) {
    done(kFolderUnchecked);
    return;
  }
  std::filesystem::path download = *std::move(named);
  net::HttpRequest request;
  request.url = offer.url;
  request.saveTo = utf8FromPath(download);
  request.maxBytes = static_cast<std::size_t>(config_.maxReleaseBytes);
  request.timeoutMs = config_.downloadTimeoutMs;
  // The offer is captured as a copy because the caller's reference may be gone when the download
  // ends. `mutable` lets the callback move its copies onward.
  http_.send(std::move(request),
             [this, offer, download, done = std::move(done)](net::HttpResponse response) mutable {
               if (!response.success()) {
                 removeAll(download);
                 done(answerError(response, "the release file"));
                 return;
               }
               verifyAndUnpack(std::move(offer), std::move(download), std::move(done));
             });
}

void ReleaseUpdates::verifyAndUnpack(ReleaseOffer offer, std::filesystem::path download,
                                     std::function<void(std::string)> done) {
  const std::optional<std::filesystem::path> named = freshName(config_.folder, "release-", "");
  if (!named) {
    removeAll(download);
    done(kFolderUnchecked);
    return;
  }
  const std::filesystem::path unpack = *named;
  Background* background = background_.get();
  background->threads.emplace_back([this, background, offer = std::move(offer),
                                    download = std::move(download), unpack,
                                    done = std::move(done)]() mutable {
    PreparedRelease ready;
    const Verdict verdict = verifyMinisignFile(download, offer.signature, config_.publicKey,
                                               offer.version, config_.maxReleaseBytes);
    if (verdict.ok()) {
      // The release is opened only after its signature has been accepted. The kind comes from the
      // url's file name, because the local file's name ends in ".download".
      ready = prepareRelease(download, fileNameOfUrl(offer.url), unpack, config_.unpack);
    } else {
      ready.error = verdict.error;
    }
    removeAll(download);  // the installer made ready is a copy of its own
    if (!ready.installer) removeAll(unpack);
    background->post([this, ready = std::move(ready), unpack, done = std::move(done)] {
      if (!ready.installer) {
        done(ready.error);
        return;
      }
      // On success the unpack folder stays, since the started installer lies in it; it is removed
      // only when the start fails.
      std::string error = start_(*ready.installer);
      if (!error.empty()) removeAll(unpack);
      done(std::move(error));
    });
  });
}

std::size_t ReleaseUpdates::deliver() {
  std::vector<std::function<void()>> ended;
  {
    std::lock_guard lock(background_->mutex);
    // Taking the list under the lock and running it outside lets a completion call install, or a
    // thread post, without blocking. Whatever is posted meanwhile waits for the next deliver.
    ended.swap(background_->ended);
  }
  for (auto& completion : ended)
    completion();
  return ended.size();
}

}  // namespace pellora::online
