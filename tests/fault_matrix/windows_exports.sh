#!/bin/sh
# The exports of a DLL in the lines that nm -DC gives for a shared object on Linux ("address kind
# name", demangled), which the completeness check reads: the names of the export table (the
# dllexport marks alone decide them) with their kinds from the symbol table.
# Usage: windows_exports.sh <objdump> <nm> <c++filt> <dll> <output>
set -eu
names="$5.names"
"$1" -p "$4" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\t\[ *[0-9]*\] //p' > "$names"
[ -s "$names" ] || { echo "$4 has no export table" >&2; exit 1; }
"$2" --defined-only "$4" > "$5.symbols"
awk 'NR == FNR { exported[$0] = 1; next } NF == 3 && ($3 in exported)' "$names" "$5.symbols" |
  "$3" > "$5"
