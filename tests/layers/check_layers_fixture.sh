#!/usr/bin/env bash
# The layer check on copies of src/: the copy as it is passes; each case puts
# one include against the direction of the layers (or a cycle) into a fresh
# copy, and the check must fail and name it.
#   tests/layers/check_layers_fixture.sh ROOT
set -uo pipefail
root=$1
check="$root/scripts/check-layers"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorinel-layers.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fresh_copy() { rm -rf "$work/src"; cp -r "$root/src" "$work/src"; }

fresh_copy
if ! out=$(python3 "$check" "$work/src"); then
  echo "FAIL: the unchanged copy does not pass: $out"; failures=$((failures + 1))
fi

# Runs the check on the copy as changed; it must fail and print `expected`.
expect_failure() {
  local what=$1 expected=$2 out
  if out=$(python3 "$check" "$work/src"); then
    echo "FAIL: $what passes the check"; failures=$((failures + 1))
  elif ! grep -qF "$expected" <<<"$out"; then
    echo "FAIL: $what: expected '$expected' in: $out"; failures=$((failures + 1))
  else
    echo "ok: $expected"
  fi
}

# file | line added | text the check must print
cases=(
  'widgets/NavBar.cpp|#include "shell/Cash.h"|widgets/NavBar.cpp:2: widgets includes shell/Cash.h'
  'base/Formats.cpp|#include "data/DataModule.h"|base/Formats.cpp:2: base includes data/DataModule.h'
  'offering/OfferingStore.cpp|#include "prints/ReceiptBatch.h"|offering includes prints/ReceiptBatch.h'
  'report/ReportData.h|#include "widgets/ChartData.h"|report includes widgets/ChartData.h'
)
for case in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$case"
  fresh_copy
  sed -i "1a $line" "$work/src/$file"
  expect_failure "$file with $line" "$expected"
done

# A lower layer declared to build on a higher one is a cycle.
fresh_copy
sed -i 's/quorinel_library(base/quorinel_library(base DEPENDS shell/' "$work/src/base/CMakeLists.txt"
expect_failure "base building on shell" "cycle between layers"
exit $((failures > 0))
