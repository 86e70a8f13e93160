#!/bin/sh
# Runs a command (a test binary) inside a private D-Bus session whose secret
# service is a freshly unlocked gnome-keyring, with a throw-away home, so the
# user's own keyring is never touched:
#   tests/with-keyring.sh build/tests/tst_platform_keyring
# When dbus-run-session or gnome-keyring-daemon is missing, the command still
# runs, with ODOO_KEYRING_MISSING naming what is missing, and skips.
set -u

missing=""
for program in dbus-run-session gnome-keyring-daemon; do
  command -v "$program" >/dev/null 2>&1 || missing="$missing $program"
done
if [ -n "$missing" ]; then
  ODOO_KEYRING_MISSING="${missing# }" exec "$@"
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/odoo-keyring.XXXXXX")" || exit 1
mkdir -m 700 "$scratch/home" "$scratch/data" "$scratch/config" "$scratch/runtime"

HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
XDG_RUNTIME_DIR="$scratch/runtime" ODOO_KEYRING_SESSION=1 \
  dbus-run-session -- sh -c '
    printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
    exec "$@"' sh "$@"
status=$?

rm -rf "$scratch"
exit $status
