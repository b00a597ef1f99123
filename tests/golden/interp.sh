#!/usr/bin/env bash
# Golden scripts of the statement interpreter (tests/golden/interp): run by
# the interpreter's test program in its golden mode, each script in a child
# process of its own, through VX_RUNTEXT and through a TInterpreter.
set -u
bin=$1
runner="$bin/../tests/test_interp"
if [ ! -x "$runner" ]; then
  echo "interp: $runner not built"
  exit 1
fi
VX_GOLDEN_INTERP=1 "$runner" --gtest_filter='GoldenInterp.*' --gtest_brief=1
