#!/usr/bin/env bash
# Generates the demo song, photos and launch files, then runs the module headless on them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build/zorvane_demo_assets build/demo
build/zorvane run --launch build/demo/launch.json --session build/demo/session.json --seconds 5
