/*
 * Drives the openssl tool through the shell to make a self-signed authority, a server certificate
 * signed by it, and two more keys for refusal cases. The commands run in a fixed order because
 * later ones read the files of earlier ones, and the first that fails ends the work with an
 * exception.
 */
#include "test_certificates.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "test_folder.h"

namespace pellora::service::testing {

namespace {

// Inside single quotes the shell treats only the quote itself specially, so it's becomes
// 'it'\''s'.
std::string quoted(const std::filesystem::path& path) {
  std::string out = "'";
  for (char c : path.string())
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("openssl failed: " + command);
  }
}

std::string newKey(const std::filesystem::path& key) {
  // -nodes leaves the key unencrypted; otherwise openssl would ask for a pass phrase.
  return "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + quoted(key);
}

}  // namespace

TestCertificates makeTestCertificates(const std::filesystem::path& folder) {
  // Filled by position, so this order must match the fields of TestCertificates.
  TestCertificates files{folder / "ca.crt", folder / "server.crt", folder / "server.key",
                         folder / "other.key", folder / "locked.key"};
  const auto caKey = folder / "ca.key";
  const auto request = folder / "server.csr";
  const auto extensions = folder / "server.ext";
  // Passed with -extfile when signing, because openssl x509 -req does not by default carry over
  // extensions from the request.
  writeFile(extensions,
            "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
            "basicConstraints=CA:FALSE\n"
            "keyUsage=digitalSignature\n"
            "extendedKeyUsage=serverAuth\n");
  run("openssl req -x509 " + newKey(caKey) + " -out " + quoted(files.caFile) +
      " -days 2 -subj '/CN=pellora test authority'"
      " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
  run("openssl req " + newKey(files.keyFile) + " -out " + quoted(request) + " -subj /CN=localhost");
  run("openssl x509 -req -in " + quoted(request) + " -CA " + quoted(files.caFile) + " -CAkey " +
      quoted(caKey) + " -CAcreateserial -days 2 -out " + quoted(files.certFile) + " -extfile " +
      quoted(extensions));
  run("openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out " +
      quoted(files.otherKeyFile));
  run("openssl pkey -in " + quoted(files.keyFile) + " -aes256 -passout pass:pellora -out " +
      quoted(files.lockedKeyFile));
  return files;
}

}  // namespace pellora::service::testing
