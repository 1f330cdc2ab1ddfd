// pellora-service-runner: runs a command beside the real web service, for tests whose client
// cannot start the service itself (the Windows build's, under wine).
//
//   pellora-service-runner [--wine] COMMAND [ARG]...
//
// Makes the test authority, the service's content and data, starts pellora-service on a free
// loopback port, runs COMMAND with PELLORA_TEST_SERVICE_URL ("https://127.0.0.1:PORT") and
// PELLORA_CA_FILE (the authority's certificate) set, stops the service and exits with the
// command's status (or 1 when the service did not come up, 128 + N when the command was ended
// by signal N). With --wine, for a Windows program under wine: file names as it sees them, and
// the service named "localhost", which Windows' own TLS can match against the certificate.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "service_fixture.h"

extern char** environ;

int main(int argc, char** argv) {
  int first = 1;
  bool wine = false;
  if (first < argc && std::string_view(argv[first]) == "--wine") {
    wine = true;
    ++first;
  }
  if (first >= argc) {
    std::fputs("usage: pellora-service-runner [--wine] COMMAND [ARG]...\n", stderr);
    return 2;
  }
  try {
    pellora::service::testing::ServiceFixture service;
    service.start();
    // Windows' own TLS matches the certificate's DNS names only, not its IP address.
    const std::string url = std::string(wine ? "https://localhost:" : "https://127.0.0.1:") +
                            std::to_string(service.service->port());
    // wine's drive Z: is the root of the file system.
    const std::string caFile = (wine ? "Z:" : "") + service.certs.caFile.string();
    ::setenv("PELLORA_TEST_SERVICE_URL", url.c_str(), 1);
    ::setenv("PELLORA_CA_FILE", caFile.c_str(), 1);

    pid_t child = -1;
    if (posix_spawnp(&child, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
      std::fprintf(stderr, "pellora-service-runner: cannot run %s\n", argv[first]);
      return 127;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    service.service->terminate();
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pellora-service-runner: %s\n", e.what());
    return 1;
  }
}
