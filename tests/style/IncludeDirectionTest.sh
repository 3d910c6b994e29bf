#!/usr/bin/env bash
# The include-direction check of scripts/check-style: a file of each layer
# including what lies below it passes; an include upward, or sideways from
# one subsystem into another, fails and is named.
set -euo pipefail
check=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
mkdir -p src/common src/frame src/obd src/acquisition src/recording src/statistics src/ui

plant() { printf '#include "%s"\n' "$2" >"$1"; }
expect() {
  local want=$1 file=$2 out rc=0
  out=$(bash "$check" --includes-of "$file" 2>&1) || rc=$?
  if [[ $want == pass && $rc -ne 0 ]] || [[ $want == fail && ( $rc -eq 0 || $out != *"$file"* ) ]]; then
    echo "FAIL: $file should $want; the check said ($rc): $out" >&2
    exit 1
  fi
}

plant src/frame/Down.cpp common/NumberText.h
expect pass src/frame/Down.cpp
plant src/recording/Down.cpp frame/FrameText.h
expect pass src/recording/Down.cpp
plant src/ui/Down.cpp statistics/StatisticsRow.h
expect pass src/ui/Down.cpp
plant src/obd/Down.cpp frame/FrameText.h
expect pass src/obd/Down.cpp
plant src/acquisition/Down.cpp obd/ObdDriver.h
expect pass src/acquisition/Down.cpp
plant src/recording/Own.cpp recording/ReplayTimeline.h
expect pass src/recording/Own.cpp

plant src/common/Up.h frame/FrameCheck.h
expect fail src/common/Up.h
plant src/frame/Up.cpp recording/ReplayTimeline.h
expect fail src/frame/Up.cpp
plant src/obd/Up.cpp acquisition/LiveSession.h
expect fail src/obd/Up.cpp
plant src/recording/Sideways.cpp statistics/TripReportWindow.h
expect fail src/recording/Sideways.cpp
plant src/statistics/Sideways.cpp recording/DataPageView.h
expect fail src/statistics/Sideways.cpp
echo "include direction: all cases as expected"
