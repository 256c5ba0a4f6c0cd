#!/usr/bin/env bash
# The committed catalogues are current with the sources: lupdate reads the sources into a fresh
# catalogue in a temporary folder, with the options the update_translations target uses, and the
# catalogue tool compares it with translations/quillmere.ts, translations/quillmere_en.ts and every
# translated catalogue, naming every message that differs.
# Usage: catalogues_current.sh LUPDATE CATALOGUE_TOOL SOURCES_LIST SOURCE_DIR [LUPDATE_OPTION...]
#        [-- TRANSLATED_CATALOGUE...]
set -euo pipefail
lupdate="$1"
tool="$2"
sources="$3"
source_dir="$4"
shift 4
options=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
  options+=("$1")
  shift
done
[ "$#" -gt 0 ] && shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$lupdate" -silent "${options[@]}" "@$sources" -ts "$work/quillmere.ts"
cd "$source_dir"
"$tool" check "$work/quillmere.ts" translations/quillmere.ts translations/quillmere_en.ts "$@"
