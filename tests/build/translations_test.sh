#!/usr/bin/env bash
# Every text the windows show in Japanese has its English, and the English
# translation holds no text the code no longer has: lupdate, run over the
# code into a copy of translations/pictrim_en.ts, finds nothing to add,
# nothing unfinished and nothing gone.
#   translations_test.sh path/to/lupdate
set -euo pipefail

LUPDATE=${1:?usage: $0 path/to/lupdate}
SOURCE=$(realpath "$(dirname "$0")/../..")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cp "$SOURCE/translations/pictrim_en.ts" "$WORK/pictrim_en.ts"
cd "$SOURCE"
"$LUPDATE" -silent -locations none -no-obsolete -source-language ja -target-language en \
    src/windows src/platform -ts "$WORK/pictrim_en.ts" >"$WORK/lupdate.log" 2>&1 ||
    { cat "$WORK/lupdate.log" >&2; fail "lupdate failed"; }

if grep -q 'type="unfinished"' "$WORK/pictrim_en.ts"; then
    grep -B2 'type="unfinished"' "$WORK/pictrim_en.ts" | grep '<source>' >&2
    fail "these texts have no English in translations/pictrim_en.ts (update it with lupdate and translate them)"
fi
diff -u "$SOURCE/translations/pictrim_en.ts" "$WORK/pictrim_en.ts" >&2 ||
    fail "translations/pictrim_en.ts differs from the texts of the code (above, what lupdate would make of it)"
echo PASS
