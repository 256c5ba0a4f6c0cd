#!/usr/bin/env bash
# A refresh of the catalogues never loses a translator's work: lupdate, with the options the
# update_translations target gives a translated catalogue, keeps the translation of a message the
# sources no longer have (marked vanished) beside the kept and the new ones, while with the template's
# options that message is dropped. Runs on a fixture source and a fixture catalogue in a temporary folder.
# Usage: refresh_keeps_translations.sh LUPDATE TRANSLATED_OPTION... -- TEMPLATE_OPTION...
set -euo pipefail
lupdate="$1"
shift
translated=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  translated+=("$1")
  shift
done
[ "$#" -gt 0 ] && shift
template=("$@")

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
cat >source.cpp <<'SOURCE'
#include <QCoreApplication>
QString kept() { return QCoreApplication::translate("Fixture", "Kept words"); }
QString added() { return QCoreApplication::translate("Fixture", "New words"); }
SOURCE
cat >catalogue.ts <<'CATALOGUE'
<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>Fixture</name>
    <message>
        <source>Kept words</source>
        <translation>Zachowane słowa</translation>
    </message>
    <message>
        <source>Reworded words</source>
        <translation>Przeredagowane słowa</translation>
    </message>
</context>
</TS>
CATALOGUE
cp catalogue.ts quillmere_pl.ts
cp catalogue.ts quillmere.ts

failed=0
expect() { # what FILE PATTERN
  if ! grep -qF -- "$3" "$2"; then
    echo "FAIL: $1 ($2 lacks: $3)" >&2
    failed=1
  fi
}
refuse() { # what FILE PATTERN
  if grep -qF -- "$3" "$2"; then
    echo "FAIL: $1 ($2 holds: $3)" >&2
    failed=1
  fi
}

"$lupdate" -silent "${translated[@]}" source.cpp -ts quillmere_pl.ts
expect "a translated catalogue keeps a reworded message's translation" quillmere_pl.ts \
  '<translation type="vanished">Przeredagowane słowa</translation>'
expect "a translated catalogue keeps a current translation" quillmere_pl.ts \
  '<translation>Zachowane słowa</translation>'
expect "a translated catalogue gains the new message" quillmere_pl.ts '<source>New words</source>'

"$lupdate" -silent "${template[@]}" source.cpp -ts quillmere.ts
refuse "the template drops a vanished message" quillmere.ts 'Reworded words'
expect "the template gains the new message" quillmere.ts '<source>New words</source>'

if [ "$failed" -ne 0 ]; then
  echo "--- translated catalogue after the refresh:" >&2
  cat quillmere_pl.ts >&2
fi
exit "$failed"
