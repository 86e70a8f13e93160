#!/usr/bin/env bash
# usage: demo_server_signin.sh PATH-TO-odoo-demo-server
# For each version: start the server on a free port (--port 0, the port is read from
# its "listening on" line), sign in as demo/demo with curl, check that a wrong password
# is refused, stop the server with SIGTERM and expect exit status 0.
set -u
server="$1"
command -v curl >/dev/null || { echo "curl is needed for this test" >&2; exit 1; }
work="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL ($version): $*" >&2; failures=$((failures + 1)); }

authenticate() {  # url password -> reply body
  curl -s --max-time 10 -c "$work/cookies" -b "$work/cookies" -H 'Content-Type: application/json' \
    -d "{\"jsonrpc\":\"2.0\",\"method\":\"call\",\"params\":{\"db\":\"demo\",\"login\":\"demo\",\"password\":\"$2\"},\"id\":1}" \
    "$1/web/session/authenticate"
}

for version in 6.1 7.0 8.0; do
  log="$work/server-$version.log"
  "$server" --version "$version" --port 0 >"$log" 2>&1 &
  pid=$!
  line=""
  for _ in $(seq 1 200); do
    line="$(grep -m1 '^listening on ' "$log" || true)"
    [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$line" ]; then
    fail "no 'listening on' line: $(cat "$log")"
    kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
    continue
  fi
  url="$(sed -nE 's|^listening on (http://127\.0\.0\.1:[0-9]+), version ([0-9.]+), database (.+)$|\1|p' <<<"$line")"
  shown="$(sed -nE 's|^listening on .*, version ([0-9.]+), database (.+)$|\1 \2|p' <<<"$line")"
  [ "$shown" = "$version demo" ] || fail "unexpected line: $line"
  reply="$(authenticate "$url" demo)"
  grep -Eq '"uid": ?1[,}]' <<<"$reply" || fail "sign-in refused: $reply"
  grep -Eq '"session_id": ?"[^"]+"' <<<"$reply" || fail "no session id: $reply"
  reply="$(authenticate "$url" wrong)"
  grep -Eq '"uid": ?false' <<<"$reply" || fail "a wrong password was accepted: $reply"
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
done
[ "$failures" -eq 0 ] && echo "demo server signs in on 6.1, 7.0 and 8.0"
exit $((failures > 0))
