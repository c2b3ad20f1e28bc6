#!/usr/bin/env bash
# Checks that a report reads the same in a real word processor as in our own
# reader: converts the RTF to plain text with LibreOffice (headless) and with
# `kalcet-cli text`, and compares the two line by line (blank lines and
# trailing spaces aside). Not part of CI: it needs libreoffice-writer-nogui.
#
#   bash tools/compare_with_libreoffice.sh REPORT.rtf [path/to/kalcet-cli]
set -euo pipefail
RTF="${1:?report .rtf}"
CLI="${2:-$(dirname "$0")/../build/program/kalcet-cli}"
command -v soffice >/dev/null || { echo "soffice not found (apt-get install libreoffice-writer-nogui)"; exit 2; }

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
cp "$RTF" "$WORK/report.rtf"
HOME="$WORK" soffice --headless --convert-to "txt:Text (encoded):UTF8" --outdir "$WORK" \
    "$WORK/report.rtf" >/dev/null 2>&1
# LibreOffice writes a byte-order mark and CR LF line ends.
sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' -e 's/[[:space:]]*$//' "$WORK/report.txt" | grep -v '^$' > "$WORK/lo.txt" || true
"$CLI" text "$RTF" | sed -e 's/[[:space:]]*$//' | grep -v '^$' > "$WORK/ours.txt" || true

if diff -u "$WORK/lo.txt" "$WORK/ours.txt" > "$WORK/diff.txt"; then
    echo "The same text: $(wc -l < "$WORK/ours.txt") lines."
else
    echo "The texts differ (--- LibreOffice, +++ kalcet-cli text):"
    cat "$WORK/diff.txt"
    exit 1
fi
