#!/usr/bin/env bash
# Runs a Windows program under Wine: scripts/wine-run.sh PROGRAM.exe [ARGS...]
# The build runs its Windows tools through this, and so do the tests. Wine's
# state lies in WINEPREFIX, made on first use (build/windows/wine unless set),
# never in the user's own ~/.wine. Wine takes its ANSI code page from the
# locale's name: a Chinese one gives code page 936, as on the Chinese Windows
# the editions are made for (ORVESSA_WINE_LOCALE overrides it; the locale need
# not be installed).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build/windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
# No menu entries, file associations or Mono/Gecko prompts in a prefix made for running tests.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-winemenubuilder.exe,mscoree,mshtml=}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1
fi
exec env LC_ALL="${ORVESSA_WINE_LOCALE:-zh_CN.UTF-8}" wine "$@"
