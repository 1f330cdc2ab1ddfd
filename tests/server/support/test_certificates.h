// A certificate authority and a server certificate for 127.0.0.1 and localhost, made with the
// `openssl` tool for one test run.
#pragma once

#include <filesystem>

namespace pellora::service::testing {

struct TestCertificates {
  std::filesystem::path caFile;         // what clients trust
  std::filesystem::path certFile;       // the server's certificate, signed by the authority
  std::filesystem::path keyFile;        // the server's private key
  std::filesystem::path otherKeyFile;   // a key that does not belong to the certificate
  std::filesystem::path lockedKeyFile;  // the server's key under a pass phrase
};

// Makes the files in `folder`; throws when the tool fails.
[[nodiscard]] TestCertificates makeTestCertificates(const std::filesystem::path& folder);

}  // namespace pellora::service::testing
