#!/bin/bash
# Golden preprocessing corpus: runs every tests/golden/pp/*.prg through
# VX_PREPROTEXT (standard rules; run_* files also the run-time statement
# rules) and compares each line's text, messages and console output with the
# .out file beside it. The runner is the GoldenCorpus group of the rule-set
# test program, which sits beside the bin directory given as $1.
set -u
bin_dir=${1:?usage: pp.sh BIN_DIR}
runner="$bin_dir/../tests/test_rulesets"
if [ ! -x "$runner" ]; then
  echo "pp.sh: $runner not found (build the test_rulesets target)" >&2
  exit 1
fi
out=$(cd "$bin_dir/../tests" && "$runner" --gtest_filter='GoldenCorpus.*' --gtest_brief=1 2>&1)
status=$?
echo "$out"
if echo "$out" | grep -q "Skipped"; then
  echo "pp.sh: the preprocessor is not linked into the runner" >&2
  exit 1
fi
exit $status
