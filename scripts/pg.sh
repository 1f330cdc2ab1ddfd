#!/usr/bin/env bash
# A private PostgreSQL server for the service's tests and benchmark: a fresh cluster in a
# temporary folder, reachable only through a Unix socket inside that folder (no TCP), run as an
# unprivileged user (a system user `pellora-pg`, made when missing, when this runs as root).
#
#   scripts/pg.sh run COMMAND...   start, run COMMAND with PELLORA_TEST_POSTGRES_URL set, stop
#   scripts/pg.sh start DIR        start a server in the empty folder DIR; DIR/url holds its URL
#   scripts/pg.sh stop DIR         stop it and remove DIR
#
# The cluster is thrown away after, so it runs without fsync unless PELLORA_PG_DURABLE=1 (for
# benchmark figures that match a real server's commits).
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
pg_user=pellora-pg

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    (cd "$1" && runuser -u "$pg_user" -- "${@:2}")
  else
    (cd "$1" && "${@:2}")
  fi
}

start() {
  local dir=$1
  if [ "$(id -u)" -eq 0 ]; then
    id "$pg_user" >/dev/null 2>&1 ||
      useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$pg_user"
    chown "$pg_user": "$dir"
  fi
  chmod 700 "$dir"
  as_server "$dir" mkdir "$dir/socket"
  as_server "$dir" "$bin/initdb" --pgdata="$dir/data" --username=pellora --auth=trust \
    --encoding=UTF8 --locale=C.UTF-8 --no-instructions >"$dir/initdb.log"
  local fsync=off
  [ "${PELLORA_PG_DURABLE:-0}" = 1 ] && fsync=on
  as_server "$dir" tee -a "$dir/data/postgresql.conf" >/dev/null <<CONF
listen_addresses = ''
unix_socket_directories = '$dir/socket'
max_connections = 200
shared_buffers = 32MB
fsync = $fsync
synchronous_commit = $fsync
full_page_writes = $fsync
CONF
  if ! as_server "$dir" "$bin/pg_ctl" --pgdata="$dir/data" --log="$dir/server.log" --wait \
    --timeout=60 start >/dev/null; then
    cat "$dir/server.log" >&2
    return 1
  fi
  echo "postgresql://pellora@/postgres?host=$dir/socket" >"$dir/url"
}

stop() {
  local dir=$1
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_server "$dir" "$bin/pg_ctl" --pgdata="$dir/data" --mode=fast --wait stop >/dev/null || true
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start "$2" ;;
  stop) stop "$2" ;;
  run)
    shift
    dir=$(mktemp -d)
    trap 'stop "$dir"' EXIT
    start "$dir"
    PELLORA_TEST_POSTGRES_URL=$(cat "$dir/url") "$@"
    ;;
  *)
    sed -n '2,11p' "$0" >&2
    exit 2
    ;;
esac
