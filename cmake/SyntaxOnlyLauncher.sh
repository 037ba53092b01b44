#!/usr/bin/env bash
# The compiler launcher of the file-by-file check in scripts/test:
#   SyntaxOnlyLauncher.sh <compiler> <arguments>...
# A source file is compiled up to the end of the compiler's checks (names,
# types, templates instantiated) and no further: no object code, which costs
# a third of a Debug compilation. The object file is left empty, so the build
# tool counts the file as checked until the file or a header it includes
# changes (the compiler still writes the dependency file). A precompiled
# header is made as usual, so each file parses only its own headers.
set -euo pipefail

object=
previous=
for arg in "$@"; do
  if [[ "$previous" == -x && "$arg" == c++-header ]]; then
    exec "$@"
  fi
  if [[ "$previous" == -o ]]; then
    object="$arg"
  fi
  previous="$arg"
done

"$@" -fsyntax-only
if [[ -n "$object" ]]; then
  : >"$object"
fi
