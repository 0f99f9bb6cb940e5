#!/usr/bin/env bash
# The README's map of the application names every screen folder, as `Name/`, so a reader finds each screen there.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
missing=0
for folder in "$top"/Pellam/Screens/*/; do
    name=$(basename "$folder")
    if ! grep -q "\`$name/\`" "$top/README.md"; then
        echo "README.md does not name the screen folder Pellam/Screens/$name/" >&2
        missing=1
    fi
done
exit $missing
