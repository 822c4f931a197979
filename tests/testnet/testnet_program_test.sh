#!/usr/bin/env bash
# The test network program, started as `make testnet` and `make run` start
# it: from a shell without the developer test switch (the test programs run
# with it on, so they cannot tell), with the demo wallets' keystores to
# store and a partner service beside it. It must come up ready, store them,
# offer the partner's links, and end cleanly on Ctrl-C.
set -uo pipefail
program=$1
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $1"
  echo "--- its output:"
  cat "$work/log"
  exit 1
}

unset ZW_LOOPBACK_HTTP
"$program" --port 0 --dir "$work" --demo-wallets "$work/data" --partner >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 1 1500); do
  grep -q "Ctrl-C stops" "$work/log" && break
  kill -0 "$pid" 2>/dev/null || fail "the test network ended before it was ready"
  sleep 0.2
done
grep -q "Ctrl-C stops" "$work/log" || fail "the test network was not ready in 5 minutes"
grep -q "^stored the demo wallets in " "$work/log" || fail "the demo wallets were not stored"
grep -q '"http://127.0.0.1:' "$work/xdg/zorwallet/origins.json" ||
  fail "origins.json does not point at the test network"
grep -q '^partner service on https://127.0.0.1:' "$work/log" || fail "no partner service"
grep -q '^  session *type=ma;{' "$work/log" || fail "no session link of the partner"
grep -q '^  all-decimals *type=txDelegate;{' "$work/log" || fail "no transfer link of the partner"
for reply in right none short long other nothex upper number; do
  grep -q "^  reply=$reply *type=txDelegate;{.*/endpoint?reply=$reply\"" "$work/log" ||
    fail "no link to the partner's endpoint answering \"$reply\""
done
[ -s "$work/xdg/zorwallet/extra_ca.pem" ] || fail "the partner's authority is not in the configuration"

kill -INT "$pid"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "Ctrl-C ended it with status $status"
echo "the test network came up with its partner service, stored the demo wallets and stopped"
