#!/usr/bin/env bash
# Runs one Windows program under Wine in the test prefix wine-test.sh prepared.
exec /usr/lib/wine/wine64 "$@"
