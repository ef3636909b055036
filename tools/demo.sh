#!/usr/bin/env bash
# Generates the demo song, photos and profile picture, makes a video of them the way a person
# would on the phone (an intro with two lines, a theme with a caption, an effect, the watermark)
# and prints its path. The module's log goes beside it, to build/demo/demo.log.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build/zorvane_demo_assets build/demo >/dev/null
build/zorvane make build/demo/demo-song.wav build/demo/photo{1,2,3,4,5}.png \
    --intro classic --text1 "Summer" --text2 "2026" \
    --theme "Lovely Rain" --caption "Best day ever" --effect Gold \
    --profile-name "Zorvane Demo" --profile-image build/demo/profile.png \
    -o build/demo/demo.mp4 --force
