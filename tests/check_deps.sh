#!/usr/bin/env bash
# usage: check_deps.sh BUILD-DIR
# scripts/check-deps over this build: the full install list passes; a list
# without one package the build or the tests need fails and names it; a list
# without a package that another listed package pulls in still passes.
set -u
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
command -v dpkg-query >/dev/null || { echo "not a Debian system: skipped"; exit 77; }
mapfile -t full < <("$root/scripts/install-deps" --test --print)
failures=0
without() {  # package -> the full list without it
  local out=() p
  for p in "${full[@]}"; do [[ "$p" == "$1" ]] || out+=("$p"); done
  echo "${out[*]}"
}
expect() {  # description, expected status, package that must be named or "", list
  local what="$1" want="$2" name="$3" list="$4" out status
  out="$(ODOO_DEPS_LIST="$list" "$root/scripts/check-deps" "$build" 2>&1)"; status=$?
  if [[ $status -ne $want ]]; then
    echo "FAIL: $what: status $status, expected $want"; echo "$out"; failures=$((failures + 1)); return
  fi
  if [[ -n "$name" ]] && ! grep -q "package '$name' is needed" <<<"$out"; then
    echo "FAIL: $what: '$name' not named"; echo "$out"; failures=$((failures + 1)); return
  fi
  echo "ok: $what"
}
expect "the full list" 0 "" "${full[*]}"
expect "without the Qt OpenGL development files" 1 libqt6opengl6-dev "$(without libqt6opengl6-dev)"
expect "without curl, which a test runs" 1 curl "$(without curl)"
expect "without the keyring daemon, which a test runs" 1 gnome-keyring "$(without gnome-keyring)"
# qt6-charts-dev depends on qt6-base-dev: leaving the latter out loses nothing.
expect "without a package another one pulls in" 0 "" "$(without qt6-base-dev)"
[[ $failures -eq 0 ]]
