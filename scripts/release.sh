#!/usr/bin/env bash
# Cuts a release of pellora for Windows from a built installer and publishes it into the
# content folder that pellora-service serves (its --content folder):
#
#   releases/pellora-V-setup.exe     the installer, and .minisig beside it
#   releases/pellora-V-setup.zip     the installer in a zip, and .minisig beside it
#   updates/pellora/windows.json     the release manifest the game reads
#
#   scripts/release.sh --installer FILE --version V --content DIR --public-key FILE \
#       [--secret-key FILE] [--base-url URL] [--notes TEXT] [--date DATE] [--offer zip|exe]
#
# --installer   the installer made by the Windows build (packaging/windows)
# --version     the version it installs, a semantic version such as 0.3.3; every signature's
#               trusted comment names it ("version:V"), which the game demands
# --content     the service's content folder
# --public-key  the maker's minisign public key file; every signature is checked with it
#               before anything is published, so a release the game would refuse never is
# --secret-key  the maker's minisign secret key file; else the file named by
#               PELLORA_MINISIGN_SECRET_KEY_FILE, else the key file's text in
#               PELLORA_MINISIGN_SECRET_KEY. A key with a password takes it from
#               PELLORA_MINISIGN_PASSWORD, or minisign asks for it.
# --base-url    the service's HTTPS address, as the game reaches it (https://play.brenvo.com)
# --notes       the release notes (empty by default)
# --date        pub_date, an RFC 3339 date-time (now, in UTC, by default)
# --offer       which file the manifest offers the game: the zip (default) or the installer
#
# Nothing of an earlier release is replaced: a version already published is refused. The
# manifest is written last and moved into place whole, so the service never serves a
# manifest whose files are not there yet.
set -euo pipefail

fail() {
  printf 'release: %s\n' "$*" >&2
  exit 2
}

installer="" version="" content="" public_key="" secret_key="" notes="" pub_date=""
base_url="https://play.brenvo.com" offer=zip
while (($#)); do
  [ $# -ge 2 ] || fail "missing value after $1"
  case "$1" in
  --installer) installer="$2" ;;
  --version) version="$2" ;;
  --content) content="$2" ;;
  --public-key) public_key="$2" ;;
  --secret-key) secret_key="$2" ;;
  --base-url) base_url="$2" ;;
  --notes) notes="$2" ;;
  --date) pub_date="$2" ;;
  --offer) offer="$2" ;;
  *) fail "unknown option $1" ;;
  esac
  shift 2
done

[ -n "$installer" ] || fail "--installer is required"
[ -n "$version" ] || fail "--version is required"
[ -n "$content" ] || fail "--content is required"
[ -n "$public_key" ] || fail "--public-key is required"
for tool in minisign zip jq base64; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

semver='^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$'
[[ "$version" =~ $semver ]] || fail "the version '$version' is not a semantic version"
[[ "$base_url" =~ ^https://[^/?#[:space:]]+$ ]] ||
  fail "the base address '$base_url' is not an HTTPS origin (https://host[:port])"
case "$offer" in zip | exe) ;; *) fail "--offer takes zip or exe" ;; esac
datetime='^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?(Z|[+-][0-9]{2}:[0-9]{2})$'
[ -n "$pub_date" ] || pub_date="$(date -u +%Y-%m-%dT%H:%M:%SZ)"
[[ "$pub_date" =~ $datetime ]] || fail "the date '$pub_date' is not an RFC 3339 date-time"
[ -f "$installer" ] || fail "no installer at $installer"
[ "$(head -c 2 "$installer")" = MZ ] || fail "$installer is not a Windows program"
[ -f "$public_key" ] || fail "no public key at $public_key"
[ -d "$content" ] || fail "no content folder at $content"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The secret key: a file of the maker's, or the environment's text in a private file that
# goes with this run.
if [ -z "$secret_key" ]; then secret_key="${PELLORA_MINISIGN_SECRET_KEY_FILE:-}"; fi
if [ -z "$secret_key" ] && [ -n "${PELLORA_MINISIGN_SECRET_KEY:-}" ]; then
  secret_key="$work/secret.key"
  (umask 077 && printf '%s\n' "$PELLORA_MINISIGN_SECRET_KEY" >"$secret_key")
fi
[ -n "$secret_key" ] ||
  fail "no secret key: --secret-key, PELLORA_MINISIGN_SECRET_KEY_FILE or PELLORA_MINISIGN_SECRET_KEY"
[ -f "$secret_key" ] || fail "no secret key at $secret_key"

name="pellora-$version-setup"
releases="$content/releases"
manifest="$content/updates/pellora/windows.json"
for file in "$releases/$name.exe" "$releases/$name.zip"; do
  [ ! -e "$file" ] || fail "$file is already published"
done

# The release files, made beside each other in the work folder first.
stage="$work/stage"
mkdir -p "$stage"
cp "$installer" "$stage/$name.exe"
(cd "$stage" && zip -q -X "$name.zip" "$name.exe")

# Both files signed at once (one password for a key that has one), each trusted comment naming
# the version, then each signature checked against the maker's public key.
comment="timestamp:$(date -u +%s) version:$version"
signing=(minisign -S -s "$secret_key" -t "$comment" -m "$stage/$name.exe" "$stage/$name.zip")
if [ -n "${PELLORA_MINISIGN_PASSWORD:-}" ]; then
  printf '%s\n' "$PELLORA_MINISIGN_PASSWORD" | "${signing[@]}" >/dev/null
else
  "${signing[@]}" >/dev/null
fi
for file in "$stage/$name.exe" "$stage/$name.zip"; do
  minisign -V -q -p "$public_key" -m "$file" -x "$file.minisig" >/dev/null ||
    fail "the signature of $(basename "$file") does not verify with $public_key: is it the maker's key pair?"
done

offered="$name.$offer"
jq -n --arg version "$version" --arg notes "$notes" --arg date "$pub_date" \
  --arg url "$base_url/releases/$offered" \
  --arg signature "$(base64 -w0 "$stage/$offered.minisig")" \
  '{version: $version, notes: $notes, pub_date: $date,
    platforms: {"windows-x86_64": {url: $url, signature: $signature}}}' >"$stage/windows.json"

# Publish: the release files, then the manifest by one rename inside its folder.
mkdir -p "$releases" "$(dirname "$manifest")"
for file in "$name.exe" "$name.exe.minisig" "$name.zip" "$name.zip.minisig"; do
  cp "$stage/$file" "$releases/$file"
done
# A hidden name: the service serves no hidden file, so the copy is never seen half written.
cp "$stage/windows.json" "$(dirname "$manifest")/.windows.json.new"
mv -f "$(dirname "$manifest")/.windows.json.new" "$manifest"
printf 'published pellora %s: %s offers %s\n' "$version" "$manifest" "$base_url/releases/$offered"
