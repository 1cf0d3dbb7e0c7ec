# Shared by the install tests: sourced, not run.
set -uo pipefail

failures=0
# fail MESSAGE: records a failed check and goes on, so one run shows them all.
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# expect_eq WHAT EXPECTED ACTUAL
expect_eq() {
  [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}
# finish: the test's exit status.
finish() {
  if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
  exit 0
}

# each_package PACKAGE_DIR VERSION CHECK: runs "CHECK PACKAGE DEB" for both
# packages, as CPack names their files; a missing file fails.
each_package() {
  local packages=$1 version=$2 check=$3 arch package deb
  arch=$(dpkg --print-architecture)
  for package in orvessa orvessa-edition; do
    deb=$packages/${package}_${version}_$arch.deb
    if [ -f "$deb" ]; then "$check" "$package" "$deb"; else fail "no package $deb"; fi
  done
}

# A scratch folder of this run, removed at exit.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# new_session: a runtime folder (mode 0700) and a home of their own, so that
# runs never share the working file or settings.
new_session() {
  export XDG_RUNTIME_DIR="$scratch/runtime" HOME="$scratch/home"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  mkdir -p "$HOME"
}

# report_value REPORT KEY: the value of the probe's "KEY: value" line.
report_value() {
  sed -n "s/^$2: //p" "$1" | head -n 1
}

# run_probed PROBE REPORT PROGRAM: runs PROGRAM with the probe loaded, on the
# platform QT_QPA_PLATFORM names, its report written to REPORT.
run_probed() {
  LD_PRELOAD="$1" timeout 60 "$3" >"$2"
}

# check_program_run REPORT PICTURES APP_ID: what a run of the installed
# program must show, its pictures found in the folder PICTURES.
check_program_run() {
  local report=$1 pictures=$2 app_id=$3
  cat "$report"
  expect_eq "message boxes" "" "$(report_value "$report" message)"
  expect_eq "count at start" "共375条信息" "$(report_value "$report" "panel 0")"
  expect_eq "desktop file name" "$app_id" "$(report_value "$report" "desktop file name")"
  local picture
  picture=$(report_value "$report" picture)
  [ -n "$picture" ] || fail "the clicked entry shows no picture"
  [ -f "$picture" ] || fail "the shown picture $picture is no file"
  case "$(realpath -m "$picture")" in
    "$(realpath "$pictures")"/*) ;;
    *) fail "the shown picture $picture is not from $pictures" ;;
  esac
}
