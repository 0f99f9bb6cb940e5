#!/usr/bin/env bash
# The layer checker passes on the engine as it is and fails, naming the file and the line, on a copy given an upward
# include.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

"$top/scripts/check-layers" "$top/PellamCore"

cp -r "$top/PellamCore/." "$copy/"
cat >"$copy/Foundation/Upward.h" <<'HEADER'
// A file of the lowest layer that reaches up.
#pragma once

#include "Foundation/FileUrl.h"
#include "Moving/Organizer.h"
HEADER
if report=$("$top/scripts/check-layers" "$copy"); then
    echo "the checker passed an upward include"
    exit 1
fi
expected='Foundation/Upward.h:5: Foundation includes "Moving/Organizer.h", which is not below it'
if [ "$report" != "$expected" ]; then
    printf 'the checker said:\n%s\nexpected:\n%s\n' "$report" "$expected"
    exit 1
fi

# Peers may not include each other either.
rm "$copy/Foundation/Upward.h"
echo '#include "Reading/Media/VideoReader.h"' >>"$copy/Reading/Documents/PdfReading.cpp"
if "$top/scripts/check-layers" "$copy" >/dev/null; then
    echo "the checker passed a sideways include"
    exit 1
fi
echo "the checker holds"
