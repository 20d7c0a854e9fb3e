#!/usr/bin/env bash
# The layer check on a small tree made here and on copies of src/: each as it
# is passes; each case puts one include against the direction of the layers
# (or a cycle, or an engine built on windows) into a fresh tree, and the check
# must fail and name it.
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

# Per case (file | line added | text the check must print): a fresh tree made
# by `make_tree`, the line added after the file's first, and the check must fail.
expect_failures() {
  local make_tree=$1 case file line expected
  shift
  for case in "$@"; do
    IFS='|' read -r file line expected <<<"$case"
    "$make_tree"
    sed -i "1a $line" "$work/src/$file"
    expect_failure "$file with $line" "$expected"
  done
}

# A small tree: base, widgets, and a feature whose engine (Sums) and windows
# (Window) share one folder. As made it passes; its engine including a widget
# header, or a header of its own windows, fails.
small_tree() {
  rm -rf "$work/src"
  mkdir -p "$work/src/base" "$work/src/widgets" "$work/src/feat"
  echo 'quorinel_library(base SOURCES Text.h Text.cpp)' >"$work/src/base/CMakeLists.txt"
  echo 'quorinel_library(widgets SOURCES Kit.h Kit.cpp DEPENDS base)' >"$work/src/widgets/CMakeLists.txt"
  printf '%s\n' 'quorinel_engine(feat_engine SOURCES Sums.cpp DEPENDS base)' \
    'quorinel_library(feat SOURCES Window.h Window.cpp DEPENDS feat_engine widgets)' >"$work/src/feat/CMakeLists.txt"
  printf '#pragma once\n' | tee "$work/src/base/Text.h" "$work/src/widgets/Kit.h" "$work/src/feat/Sums.h" \
    "$work/src/feat/Window.h" >/dev/null
  printf '#include "base/Text.h"\n' >"$work/src/base/Text.cpp"
  printf '#include "widgets/Kit.h"\n#include "base/Text.h"\n' >"$work/src/widgets/Kit.cpp"
  printf '#include "feat/Sums.h"\n#include "base/Text.h"\n' >"$work/src/feat/Sums.cpp"
  printf '#include "feat/Window.h"\n#include "feat/Sums.h"\n#include "widgets/Kit.h"\n' >"$work/src/feat/Window.cpp"
}
small_tree
if ! out=$(python3 "$check" "$work/src"); then
  echo "FAIL: the small tree does not pass: $out"; failures=$((failures + 1))
elif ! grep -qF "4 layers (1 engines)" <<<"$out"; then
  echo "FAIL: the small tree's layers: $out"; failures=$((failures + 1))
fi
small_cases=(
  'feat/Sums.cpp|#include "widgets/Kit.h"|feat/Sums.cpp:2: feat_engine includes widgets/Kit.h, but feat_engine does not build on widgets'
  'feat/Sums.h|#include "widgets/Kit.h"|feat/Sums.h:2: feat_engine includes widgets/Kit.h'
  'feat/Sums.cpp|#include "feat/Window.h"|feat/Sums.cpp:2: feat_engine includes feat/Window.h, but feat_engine does not build on feat'
)
expect_failures small_tree "${small_cases[@]}"

# The copies of src/.
cases=(
  'widgets/NavBar.cpp|#include "shell/Cash.h"|widgets/NavBar.cpp:2: widgets includes shell/Cash.h'
  'base/Formats.cpp|#include "data/DataModule.h"|base/Formats.cpp:2: base includes data/DataModule.h'
  'offering/DayListPane.cpp|#include "prints/ReceiptBatch.h"|offering includes prints/ReceiptBatch.h'
  'model/ChartData.h|#include "widgets/Kit.h"|model/ChartData.h:2: model includes widgets/Kit.h'
  # An engine takes no widget header, nor one of its own folder's windows
  # (a header goes with its source); its windows may take the engine's.
  'statistics/CashBook.cpp|#include "widgets/Kit.h"|statistics/CashBook.cpp:2: statistics_engine includes widgets/Kit.h, but statistics_engine does not build on widgets'
  'statistics/CashBook.h|#include "statistics/UnitCashReport.h"|statistics/CashBook.h:2: statistics_engine includes statistics/UnitCashReport.h, but statistics_engine does not build on statistics'
  'report/ReportData.h|#include "report/ReportPreview.h"|report/ReportData.h:2: report_model includes report/ReportPreview.h'
  'offering/OfferingStore.cpp|#include "offering/OfferingModels.h"|offering_engine includes offering/OfferingModels.h'
)
expect_failures fresh_copy "${cases[@]}"

# A window including its own engine's header passes.
fresh_copy
sed -i '1a #include "statistics/CashBook.h"' "$work/src/statistics/UnitInStats.cpp"
if ! out=$(python3 "$check" "$work/src"); then
  echo "FAIL: a window including its engine's header fails: $out"; failures=$((failures + 1))
fi

# An engine declared to build on a layer with windows fails, even with no
# include against the direction yet.
for layers in 'widgets' 'expense'; do
  fresh_copy
  sed -i "s/DEPENDS expense_engine report_model model data base/DEPENDS $layers expense_engine report_model model data base/" \
    "$work/src/statistics/CMakeLists.txt"
  expect_failure "the statistics engine building on $layers" "engine statistics_engine builds on $layers, a layer with windows"
done

# A lower layer declared to build on a higher one is a cycle.
fresh_copy
sed -i 's/quorinel_library(base/quorinel_library(base DEPENDS shell/' "$work/src/base/CMakeLists.txt"
expect_failure "base building on shell" "cycle between layers"
exit $((failures > 0))
