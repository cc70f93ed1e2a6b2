#!/bin/sh
# Makes ../Files/PorixManual.pdf, the manual shipped beside the add-on, from PorixManual.tr.
# Needs groff (with its PostScript device) and Ghostscript's ps2pdf. The PDF is kept in the
# repository, so a build needs neither; run this after changing the text, then look at the pages
# (pdftoppm -png) before committing both.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
output="$here/../Files/PorixManual.pdf"
postscript=$(mktemp)
trap 'rm -f "$postscript"' EXIT
groff -Kutf8 -Tps -dpaper=a4 -P-pa4 "$here/PorixManual.tr" > "$postscript"
ps2pdf -sPAPERSIZE=a4 -dPDFSETTINGS=/prepress -dEmbedAllFonts=true "$postscript" "$output"
echo "wrote $output"
