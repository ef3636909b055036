#!/usr/bin/env bash
# Generates the demo song, photos and launch files, renders the composition to an MP4 and
# prints its path (the module's log goes to build/demo/render.log).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build/zorvane_demo_assets build/demo
build/zorvane render --launch build/demo/launch.json --session build/demo/session.json -o build/demo --log build/demo/render.log
