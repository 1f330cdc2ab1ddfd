// Releases signed at test time with the real minisign tool, checked by our own verification.
#include "online/update/minisign.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "app/services/app_context.h"
#include "online/update/release_archive.h"
#include "release_signer.h"
#include "support/test_folder.h"

namespace pellora::online {
namespace {

using service::testing::TestFolder;
using testing::fromBase64;
using testing::readBytes;
using testing::SigningKey;
using testing::toBase64;
using testing::writeBytes;

// The version token here has to equal the default of Release::version, or the cases that leave
// both alone would stop passing.
constexpr const char* kComment = "timestamp:1765800000 file:pellora-0.3.3-setup.exe version:0.3.3";

// One signature file's lines, to take apart and put together again.
struct SignatureLines {
  std::string untrusted, line, trusted, global;

  // Undoes the outer base64 and splits the text at its newlines. A line that is absent from the
  // text stays empty instead of raising an error.
  static SignatureLines of(const std::string& base64) {
    std::istringstream in(fromBase64(base64));
    SignatureLines s;
    std::getline(in, s.untrusted);
    std::getline(in, s.line);
    std::getline(in, s.trusted);
    std::getline(in, s.global);
    return s;
  }
  // Puts back the newline that getline took from each line. All four lines are written even when
  // empty, so the cases that need a line gone join the remaining ones by hand.
  [[nodiscard]] std::string text() const {
    return toBase64(untrusted + "\n" + line + "\n" + trusted + "\n" + global + "\n");
  }
};

// The folder and both key pairs are made once and shared by the tests of this suite, so each test
// must write under file names of its own and leave the keys as they are.
class SignedReleases : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TestFolder>();
    maker_ = std::make_unique<SigningKey>(folder_->path(), "maker");
    // Both keys live in one folder and are told apart by name. The releases are checked against
    // the maker's key; the stranger only signs.
    stranger_ = std::make_unique<SigningKey>(folder_->path(), "stranger");
  }
  static void TearDownTestSuite() {
    // The keys were built on the folder's path, so they are released before it.
    stranger_.reset();
    maker_.reset();
    folder_.reset();
  }

  static std::unique_ptr<TestFolder> folder_;
  static std::unique_ptr<SigningKey> maker_;
  static std::unique_ptr<SigningKey> stranger_;
};

// Static members that are not inline need a definition outside the class. They stay null until
// SetUpTestSuite fills them.
std::unique_ptr<TestFolder> SignedReleases::folder_;
std::unique_ptr<SigningKey> SignedReleases::maker_;
std::unique_ptr<SigningKey> SignedReleases::stranger_;

// What one case does to a freshly written and signed release before it is checked.
struct Release {
  std::filesystem::path file;
  std::string signature;
  // Base64 of the whole public key file, comment line included, and not just of its key line.
  std::string key;
  // The version the check asks for; when reset, none is asked for and a version stated in the
  // signature is not compared.
  std::optional<std::string> version = "0.3.3";
};

struct SignatureCase {
  const char* name;
  // Runs after the release is written and signed, so it may damage the file, the signature or the
  // key, or sign again with either key.
  std::function<void(Release&, const SigningKey& maker, const SigningKey& stranger)> prepare;
  const char* error;  // a part of the expected error; empty: the release passes
};

const std::vector<SignatureCase>& signatureCases() {
  static const std::vector<SignatureCase> cases = {
      {"good prehashed", [](Release&, const SigningKey&, const SigningKey&) {}, ""},
      {"good legacy",
       [](Release& r, const SigningKey& maker, const SigningKey&) {
         // A legacy signature covers the file's bytes directly, a prehashed one their BLAKE2b
         // hash, so both ways of checking need a passing case and a damaged one.
         r.signature = maker.sign(r.file, kComment, /*legacy=*/true);
       },
       ""},
      {"one byte of the file changed",
       [](Release& r, const SigningKey&, const SigningKey&) {
         std::string bytes = readBytes(r.file);
         // The file is 5030 bytes long, so this flips one bit of byte 2515, far from both ends,
         // and keeps the length.
         bytes[bytes.size() / 2] ^= 0x01;
         writeBytes(r.file, bytes);
       },
       "the signature does not match the release file"},
      {"one byte changed, legacy",
       [](Release& r, const SigningKey& maker, const SigningKey&) {
         r.signature = maker.sign(r.file, kComment, /*legacy=*/true);
         std::string bytes = readBytes(r.file);
         bytes[0] ^= 0x40;
         writeBytes(r.file, bytes);
       },
       "the signature does not match the release file"},
      {"a byte added at the end",
       [](Release& r, const SigningKey&, const SigningKey&) {
         writeBytes(r.file, readBytes(r.file) + "x");
       },
       "the signature does not match the release file"},
      {"signed by another key",
       [](Release& r, const SigningKey&, const SigningKey& stranger) {
         // The signature is sound for this file, but its key identifier is the stranger's, and
         // that is the reason reported.
         r.signature = stranger.sign(r.file, kComment);
       },
       "the signature was made with another key"},
      {"key identifier changed",
       [](Release& r, const SigningKey&, const SigningKey&) {
         SignatureLines s = SignatureLines::of(r.signature);
         // Decoded, the line holds 2 bytes of algorithm, 8 of key identifier and 64 of signature,
         // 74 in all.
         std::string line = fromBase64(s.line);
         line[2] ^= 0x01;  // the first byte of the key identifier
         s.line = toBase64(line);
         r.signature = s.text();
       },
       "the signature was made with another key"},
      {"another key's identifier written over a good signature",
       [](Release& r, const SigningKey&, const SigningKey& stranger) {
         // The identifier matches the key, the signature does not.
         SignatureLines good = SignatureLines::of(r.signature);
         SignatureLines other = SignatureLines::of(stranger.sign(r.file, kComment));
         std::string line = fromBase64(other.line);
         const std::string goodLine = fromBase64(good.line);
         // Bytes 2 to 9 are the identifier. The stranger's global signature stays in place and
         // would not fit the maker's key either, so the expected error also shows that the file's
         // signature is judged first.
         line.replace(2, 8, goodLine.substr(2, 8));
         other.line = toBase64(line);
         r.signature = other.text();
       },
       "the signature does not match the release file"},
      {"trusted comment changed",
       [](Release& r, const SigningKey&, const SigningKey&) {
         SignatureLines s = SignatureLines::of(r.signature);
         // Only the last digit of the timestamp differs. The version still reads 0.3.3, so the
         // version check cannot be what refuses this.
         s.trusted =
             "trusted comment: timestamp:1765800001 file:pellora-0.3.3-setup.exe "
             "version:0.3.3";
         r.signature = s.text();
       },
       "the signature's trusted comment does not match its global signature"},
      {"trusted comment states another version",
       [](Release& r, const SigningKey& maker, const SigningKey&) {
         // Signed anew by the maker, so both signatures hold and only the comparison of 0.3.4 with
         // 0.3.3 is left to fail.
         r.signature = maker.sign(r.file, "timestamp:1765800000 version:0.3.4");
       },
       "the signature is for version 0.3.4, not 0.3.3"},
      {"trusted comment states a version with no version asked for",
       [](Release& r, const SigningKey& maker, const SigningKey&) {
         r.signature = maker.sign(r.file, "timestamp:1765800000 version:0.3.4");
         r.version.reset();
       },
       ""},
      {"trusted comment without a version token",
       [](Release& r, const SigningKey& maker, const SigningKey&) {
         // None of these words begins with "version:", so no version is found. The release passes
         // although 0.3.3 is asked for, since only a stated version that differs is refused here.
         r.signature = maker.sign(r.file, "release 0.3.4 myversion:0.3.4 version 0.3.4");
       },
       ""},
      {"signature truncated after its signature line",
       [](Release& r, const SigningKey&, const SigningKey&) {
         SignatureLines s = SignatureLines::of(r.signature);
         r.signature = toBase64(s.untrusted + "\n" + s.line + "\n");
       },
       "the signature has no trusted comment"},
      {"signature truncated before its global signature",
       [](Release& r, const SigningKey&, const SigningKey&) {
         SignatureLines s = SignatureLines::of(r.signature);
         r.signature = toBase64(s.untrusted + "\n" + s.line + "\n" + s.trusted + "\n");
       },
       "the signature has no global signature"},
      {"signature text cut short",
       [](Release& r, const SigningKey&, const SigningKey&) {
         // Padded base64 has a length divisible by 4; taking 7 characters off leaves a remainder
         // of 1, which no base64 text can have.
         r.signature.resize(r.signature.size() - 7);
       },
       "the signature is not valid base64"},
      {"signature line cut short",
       [](Release& r, const SigningKey&, const SigningKey&) {
         SignatureLines s = SignatureLines::of(r.signature);
         // 60 of the 74 bytes, encoded again, are valid base64, so the length of the decoded line
         // has to be what is refused.
         s.line = toBase64(fromBase64(s.line).substr(0, 60));
         r.signature = s.text();
       },
       "the signature's signature line is malformed"},
      {"signature not base64",
       [](Release& r, const SigningKey&, const SigningKey&) { r.signature = "not base64 at all!"; },
       "the signature is not valid base64"},
      {"signature of an unknown algorithm",
       [](Release& r, const SigningKey&, const SigningKey&) {
         SignatureLines s = SignatureLines::of(r.signature);
         std::string line = fromBase64(s.line);
         // The second byte is 'd' in a legacy signature and 'D' in a prehashed one; 'X' is
         // neither.
         line[1] = 'X';
         s.line = toBase64(line);
         r.signature = s.text();
       },
       "the signature is for an unknown algorithm"},
      {"signature without its untrusted comment",
       [](Release& r, const SigningKey&, const SigningKey&) {
         SignatureLines s = SignatureLines::of(r.signature);
         // The signature line now stands where the untrusted comment is expected.
         r.signature = toBase64(s.line + "\n" + s.trusted + "\n" + s.global + "\n");
       },
       "the signature is not a minisign signature"},
      {"public key not base64",
       [](Release& r, const SigningKey&, const SigningKey&) { r.key = "RWQ%%%"; },
       "the update key is not valid base64"},
      {"public key given as its key line only",
       [](Release& r, const SigningKey&, const SigningKey&) {
         const std::string file = fromBase64(r.key);
         // Keeps what follows the first newline. The key line is itself base64, so the outer text
         // still decodes but lacks its comment line.
         r.key = toBase64(file.substr(file.find('\n') + 1));
       },
       "the update key is not a minisign public key"},
      {"public key line too short",
       [](Release& r, const SigningKey&, const SigningKey&) {
         const std::string file = fromBase64(r.key);
         // The comment line is kept and the key line decodes to 40 bytes, where a real one has 42:
         // 2 of algorithm, 8 of identifier and 32 of key.
         r.key =
             toBase64(file.substr(0, file.find('\n') + 1) + toBase64(std::string(40, 'E')) + "\n");
       },
       "the update key's key line is malformed"},
      {"release file missing",
       [](Release& r, const SigningKey&, const SigningKey&) { std::filesystem::remove(r.file); },
       "the release file cannot be read"},
  };
  return cases;
}

TEST_F(SignedReleases, EveryCaseEndsAsExpected) {
  int n = 0;
  for (const SignatureCase& c : signatureCases()) {
    SCOPED_TRACE(c.name);
    Release release;
    // A new name for each case, from release-1.exe on, keeps a changed or removed file from
    // reaching the next case.
    release.file = folder_->path() / ("release-" + std::to_string(++n) + ".exe");
    std::string bytes = "MZ installer of pellora 0.3.3\n";
    // The filler depends on the case number, so the releases differ. In case 1 it starts 1, 32, 63
    // and wraps at i = 9, where 280 becomes 24.
    for (int i = 0; i < 5000; ++i)
      bytes += static_cast<char>((i * 31 + n) & 0xff);
    writeBytes(release.file, bytes);
    release.signature = maker_->sign(release.file, kComment);
    release.key = maker_->publicKeyText();
    c.prepare(release, *maker_, *stranger_);

    const Verdict verdict = verifyMinisignFile(release.file, release.signature, release.key,
                                               release.version, kMaxReleaseBytes);
    // Passing cases need their own branch: searching for an empty text succeeds in any error, so
    // the other check could not fail for them.
    if (*c.error == 0) {
      EXPECT_TRUE(verdict.ok()) << verdict.error;
    } else {
      EXPECT_NE(verdict.error.find(c.error), std::string::npos) << verdict.error;
    }
  }
}

TEST_F(SignedReleases, ParsedFormsAgreeWithMinisign) {
  const std::filesystem::path file = folder_->path() / "parsed.msi";
  writeBytes(file, "package");
  const Parsed<MinisignSignature> hashed =
      parseMinisignSignature(maker_->sign(file, "version:1.2.3"));
  const Parsed<MinisignSignature> legacy =
      parseMinisignSignature(maker_->sign(file, "plain", /*legacy=*/true));
  const Parsed<MinisignKey> key = parseMinisignKey(maker_->publicKeyText());
  // The values are read without a check below, so the test has to stop here if one of the three
  // did not parse.
  ASSERT_TRUE(hashed.value && legacy.value && key.value)
      << hashed.error << legacy.error << key.error;
  EXPECT_TRUE(hashed.value->prehashed);
  EXPECT_FALSE(legacy.value->prehashed);
  EXPECT_EQ(hashed.value->trustedComment, "version:1.2.3");
  EXPECT_EQ(hashed.value->keyId, key.value->keyId);
  // minisign names its key by the same identifier in the public key's comment.
  const std::string keyFile = fromBase64(maker_->publicKeyText());
  EXPECT_NE(keyFile.find(keyIdText(key.value->keyId)), std::string::npos) << keyFile;
  // The same bytes in memory check as the file does.
  EXPECT_TRUE(verifyMinisign("package", *hashed.value, *key.value, "1.2.3").ok());
  // One letter differs and the length is the same, so the refusal comes from the content.
  EXPECT_FALSE(verifyMinisign("packagf", *hashed.value, *key.value, "1.2.3").ok());
}

TEST_F(SignedReleases, FilesOverTheBoundAreRefusedUnread) {
  const std::filesystem::path file = folder_->path() / "big.exe";
  writeBytes(file, std::string(4096, 'x'));
  const std::string signature = maker_->sign(file, kComment);
  EXPECT_TRUE(verifyMinisignFile(file, signature, maker_->publicKeyText(), "0.3.3", 4096).ok());
  // The bound is inclusive: 4096 bytes pass with a bound of 4096. One less refuses the same file
  // and signature, so the size alone decides.
  EXPECT_EQ(verifyMinisignFile(file, signature, maker_->publicKeyText(), "0.3.3", 4095).error,
            "the release file is larger than allowed");
}

// minisign names a key by its identifier as one hexadecimal number: a key whose identifier
// begins with zero digits (one in sixteen random keys) is named without them.
TEST(KeyIdText, IsTheIdentifierAsMinisignPrintsIt) {
  // The bytes are read from last to first. In the third case 0x00 and 0x08 lead, and three zero
  // digits go, not just the whole zero byte. An identifier of zeros still prints one digit.
  const struct {
    KeyId id;  // as stored: little-endian
    const char* text;
  } cases[] = {
      {{0x1A, 0x1F, 0x43, 0x98, 0xB0, 0x70, 0xE8, 0xF0}, "F0E870B098431F1A"},
      {{0x1A, 0x1F, 0x43, 0x98, 0xB0, 0x70, 0xE8, 0x00}, "E870B098431F1A"},
      {{0x1A, 0x1F, 0x43, 0x98, 0xB0, 0x70, 0x08, 0x00}, "870B098431F1A"},
      {{0x01, 0, 0, 0, 0, 0, 0, 0}, "1"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keyIdText(c.id), c.text);
}

TEST(UpdateKey, TheBuiltInKeyIsAMinisignPublicKey) {
  // The lookup hands back the fallback for whatever it is asked, so the context holds the built-in
  // values and nothing from the machine running the test.
  const app::AppContext context =
      app::makeAppContext([](const char*, const char* fallback) { return std::string(fallback); });
  // 152 base64 characters stand for 112 to 114 bytes. A new built-in key whose text has another
  // length needs this number changed too.
  EXPECT_EQ(context.updates.publicKey.size(), 152u);
  const Parsed<MinisignKey> key = parseMinisignKey(context.updates.publicKey);
  EXPECT_TRUE(key.value) << key.error;
}

TEST(SignedVersion, TakesOnlyAWholeSpaceSeparatedToken) {
  struct Case {
    const char* comment;
    std::optional<std::string> version;
  };
  // An empty version and no version are different results, and the comparison keeps them apart.
  // Where two tokens name a version, the first one counts.
  const Case cases[] = {
      {"timestamp:1765800000 file:pellora-0.3.3-setup.exe version:0.3.3", "0.3.3"},
      {"version:1.0.0-rc.1", "1.0.0-rc.1"},
      {"version: 0.3.3", ""},  // the token is "version:", naming the empty version
      {"myversion:0.3.3", std::nullopt},
      {"release version 0.3.3", std::nullopt},
      {"", std::nullopt},
      {"file:a version:0.3.3 version:0.3.4", "0.3.3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(signedVersion(c.comment), c.version) << c.comment;
  }
}

}  // namespace
}  // namespace pellora::online
