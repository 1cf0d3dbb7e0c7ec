#!/usr/bin/env bash
# The staged program, from a copy of the staged tree in a fresh folder (so no
# path of the build or of the stage helps it), on the offscreen platform:
# opens with the count of the whole edition and shows an entry with its
# picture from share/orvessa/images.
#   staged-run.sh STAGE PROBE APP_ID
. "$(dirname "$0")/lib.sh"
stage=$1 probe=$2 id=$3

copy=$scratch/moved
mkdir "$copy"
cp -a "$stage/usr" "$copy/"
[ ! -e "$copy/usr/bin/images" ] || fail "an images/ folder lies beside the installed program"

new_session
QT_QPA_PLATFORM=offscreen run_probed "$probe" "$scratch/report" "$copy/usr/bin/orvessa" ||
  fail "the program ended with status $?"
check_program_run "$scratch/report" "$copy/usr/share/orvessa/images" "$id"
[ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] || fail "the working file outlived the run: $(ls -A "$XDG_RUNTIME_DIR")"
finish
