/*
 * Joins a network client and a release updater, both made in init, and puts their answers into the
 * shell's terms. Before init a check reports an error and an install is refused. A check files its
 * offer under a new handle, and an install looks it up by that handle, so the stored offer is
 * installed and not the caller's copy of its fields. Completions of both objects are run through
 * deliver.
 */
#include "app/updates/release_update_service.h"

#include "app/services/app_context.h"
#include "platform/install/installer_start.h"
#include "platform/net/curl_http_client.h"

namespace pellora::app {

namespace {

std::string platformStart(const online::Installer& installer) {
  // Each kind other than package is started as a program.
  return startInstaller(installer.file, installer.kind == online::InstallerKind::package
                                            ? InstallerType::package
                                            : InstallerType::program);
}

}  // namespace

std::filesystem::path updateFolder(const std::filesystem::path& dataFolder) {
  return dataFolder / "updates";
}

ReleaseUpdateService::ReleaseUpdateService(ReleaseUpdateServiceOptions options)
    : options_(std::move(options)) {
  if (!options_.start) options_.start = platformStart;
}

ReleaseUpdateService::~ReleaseUpdateService() {
  // Done in the body because offers_ is declared after updates_ and would otherwise be destroyed
  // before it, while callbacks given to updates_ still refer to this object.
  updates_.reset();  // waits for a verification, whose completion needs the client no more
  http_.reset();
}

void ReleaseUpdateService::init(const AppContext& context) {
  runningVersion_ = context.version;
  net::CurlClientOptions client;
  client.policy = net::ConnectPolicy({context.serviceOrigin, context.siteOrigin});
  client.caFile = context.caFile;
  client.wake = options_.wake;
  http_ = std::make_unique<net::CurlHttpClient>(std::move(client));
  online::ReleaseUpdatesConfig config;
  config.endpoint = context.updates.endpoint;
  config.publicKey = context.updates.publicKey;
  config.runningVersion = context.version;
  config.folder = options_.folder;
  // Takes the client by reference, so http_ has to exist first and outlive it.
  updates_ = std::make_unique<online::ReleaseUpdates>(*http_, std::move(config), options_.start,
                                                      options_.wake);
}

void ReleaseUpdateService::checkForUpdate(std::function<void(UpdateCheck)> done) {
  if (!updates_) {
    done({std::nullopt, std::string("the update service has not started")});
    return;
  }
  updates_->check([this, done = std::move(done)](online::ManifestReading reading) {
    if (!reading.error.empty()) {
      done({std::nullopt, std::move(reading.error)});
      return;
    }
    if (!reading.offer) {
      // Neither offer nor error: the caller reads this as being up to date.
      done({});
      return;
    }
    // The first offer gets "1", the next "2"; a repeated check adds an entry, and earlier handles
    // stay valid.
    const std::string handle = std::to_string(++lastHandle_);
    UpdateInfo info{handle,
                    runningVersion_,
                    reading.offer->version,
                    reading.offer->date,
                    reading.offer->notes,
                    reading.offer->raw};
    // Moves the offer out of the reading, so info has to be filled before this.
    offers_.insert_or_assign(handle, std::move(*reading.offer));
    done({std::move(info), std::nullopt});
  });
}

void ReleaseUpdateService::installUpdate(const UpdateInfo& offer,
                                         std::function<void(std::string)> done) {
  const auto it = offers_.find(offer.handle);
  if (!updates_ || it == offers_.end()) {
    done("no such release was offered");
    return;
  }
  updates_->install(it->second, [this, done = std::move(done)](std::string error) {
    // Runs before done, and only on success, so the caller hears of the result after the end was
    // requested.
    if (error.empty() && options_.endProgram) options_.endProgram();
    done(std::move(error));
  });
}

std::size_t ReleaseUpdateService::deliver() {
  std::size_t ran = 0;
  if (http_) ran += http_->deliver();
  if (updates_) ran += updates_->deliver();
  return ran;
}

}  // namespace pellora::app
