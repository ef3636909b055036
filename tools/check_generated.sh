#!/usr/bin/env bash
# Fails when a generated file differs from what its generator writes: the generators run on a copy
# of the tree (tracked and new files), and the copy's generated files are compared with the tree's.
# Usage: tools/check_generated.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# What the generators write.
generated=(assets/themes assets/prefabs assets/intros src/zorvane/themes/ThemeCatalogue.hpp)

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$copy"
python3 "$copy/tools/make_themes.py"
python3 "$copy/tools/make_intros.py" "$copy/assets"
status=0
for path in "${generated[@]}"; do
    diff -r -q "$path" "$copy/$path" || status=1
done
if ((status)); then
    echo "generated: the files above differ from what tools/make_themes.py and tools/make_intros.py write" >&2
fi
exit $status
