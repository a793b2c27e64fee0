#!/usr/bin/env bash
# Regenerates every model and texture into a temporary folder, checks that the results are
# byte-identical to the committed files in content/models and content/textures, and runs the
# Khronos glTF validator over every committed .glb (no errors allowed).
#   tools/check_content.sh            # check
#   tools/check_content.sh --write    # regenerate into content/ instead, then validate
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh tools/packages-tools.txt
command -v npm >/dev/null || { echo "npm is missing (apt-get install npm)" >&2; exit 1; }
if [[ ! -d tools/validator/node_modules/gltf-validator ]]; then
  (cd tools/validator && npm ci --no-audit --no-fund --silent)
fi

blender_run() { blender -b --factory-startup -noaudio -t 1 -P "$@" 2>&1 | grep -E "^(wrote|Error|Traceback)|Error:" || true; }

if [[ "${1:-}" == "--write" ]]; then
  python3 tools/textures/make_textures.py content/textures
  blender_run tools/models/make_models.py -- content/models
else
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/models" "$tmp/textures"
  python3 tools/textures/make_textures.py "$tmp/textures" >/dev/null
  blender_run tools/models/make_models.py -- "$tmp/models" >/dev/null
  status=0
  for kind in models textures; do
    if ! diff -r -q "content/$kind" "$tmp/$kind"; then
      echo "content/$kind differs from what tools/ generates" >&2
      status=1
    fi
  done
  [[ $status -eq 0 ]] && echo "regenerated models and textures are byte-identical to content/"
  [[ $status -eq 0 ]] || exit 1
fi

node tools/validator/validate.mjs content/models/*.glb
