#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line of every source, script and CMake file.
#
#   scripts/spdx_headers.sh          adds the line where it is missing (safe to run again)
#   scripts/spdx_headers.sh --check  lists the files without it and fails when there are any
#
# The line is the first of the file, after the `#!` line of a script, in the file's own
# comment syntax: `// ` for C++ (.cpp, .h), `# ` for shell, CMake and the bash completion.
# Only files git tracks are looked at. While the file .spdx-pending exists at the top of the
# tree, the check reports what it finds but passes: the headers are applied in one step.
set -euo pipefail
cd "$(dirname "$0")/.."

readonly tag="SPDX-License-Identifier: GPL-3.0-or-later"
readonly kinds=('*.cpp' '*.h' '*.sh' '*.cmake' '*.h.in' '*CMakeLists.txt' '.ci/run'
                'data/completion/*')

tracked() { git ls-files -z -- "${kinds[@]}"; }

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "spdx: not a git checkout: nothing to look at" >&2
  exit 0
fi

if [ "${1:-}" = "--check" ]; then
  missing=$(git grep -L -I -z "SPDX-License-Identifier" -- "${kinds[@]}" | tr '\0' '\n' || true)
  if [ -z "$missing" ]; then
    echo "spdx: every source, script and CMake file names its licence"
    exit 0
  fi
  echo "spdx: files without an SPDX-License-Identifier line:"
  echo "$missing" | sed 's/^/  /'
  if [ -e .spdx-pending ]; then
    echo "spdx: .spdx-pending exists: the headers are not applied yet, passing"
    exit 0
  fi
  exit 1
fi
[ $# -eq 0 ] || { echo "usage: $0 [--check]" >&2; exit 2; }

added=0
while IFS= read -r -d '' file; do
  grep -q "SPDX-License-Identifier" "$file" && continue
  case "$file" in
    *.cpp|*.h|*.h.in) line="// $tag" ;;
    *) line="# $tag" ;;
  esac
  tmp=$(mktemp "$file.spdx.XXXXXX")
  if head -n 1 "$file" | grep -q '^#!'; then
    { head -n 1 "$file"; echo "$line"; tail -n +2 "$file"; } > "$tmp"
  else
    { echo "$line"; cat "$file"; } > "$tmp"
  fi
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
  added=$((added + 1))
done < <(tracked)
echo "spdx: added the licence line to $added files"
