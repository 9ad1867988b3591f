#!/usr/bin/env bash
# Checks the C++ sources against the committed .clang-format: exit 1 with the differences when a
# file is off. With --fix, formats them in place. Covers the engine's folders.
set -euo pipefail
cd "$(dirname "$0")/.."
paths=(code/tessel tests/tessel tests/support benchmarks/tessel)
mapfile -t files < <(git ls-files -- "${paths[@]/%//*.cpp}" "${paths[@]/%//*.h}")
if [ ${#files[@]} -eq 0 ]; then
  echo "format: no sources found"
  exit 1
fi
if [ "${1:-}" = "--fix" ]; then
  exec clang-format -i "${files[@]}"
fi
if report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "format: ${#files[@]} files follow .clang-format"
else
  echo "$report" | head -80
  echo "format: the files above differ from .clang-format; run: bash scripts/format.sh --fix"
  exit 1
fi
