#!/usr/bin/env bash
# The preview window worked as a person would, on a virtual X display: its beats are the headless
# run's; clicks on the theme panel, a theme, the caption dialog and typed text reach the module;
# and what the window shows is what `zorvane snapshot` renders for the same taps and text.
# Usage: preview_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
zorvane=$build/zorvane
work=$(mktemp -d)
pids=()
cleanup()
{
    # The window before its display.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
fail()
{
    echo "preview test: $*" >&2
    exit 1
}

"$build/zorvane_demo_assets" "$work" >/dev/null
launch=$work/launch.json
export ZORVANE_BUNDLE_CACHE=$work/cache

# The same song heard in the window and headless gives the same beats in the same frames.
window_beats=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$zorvane" preview --launch "$launch" --host-stdin \
    --seconds 8 --print-beats </dev/null 2>"$work/beats.err" | tail -n 1)
headless_beats=$("$zorvane" run --launch "$launch" --seconds 8 --print-beats 2>/dev/null | tail -n 1)
[[ $window_beats == "beats at frames: "[0-9]* ]] || fail "no beats heard in the window: '$window_beats'"
[[ $window_beats == "$headless_beats" ]] || fail "window and headless beats differ: '$window_beats' / '$headless_beats'"
grep -q "no audio device\|preview ran" "$work/beats.err" || fail "the preview did not report how it ran"

# A display of our own.
exec 5<> <(:)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 display <&5 || fail "Xvfb did not start"
export DISPLAY=:$display

mkfifo "$work/host"
SDL_AUDIODRIVER=dummy "$zorvane" preview --launch "$launch" --host-stdin <"$work/host" >"$work/preview.out" \
    2>"$work/preview.err" &
pids+=($!)
exec 6>"$work/host" # keeps the window's standard input open
window=$(timeout 20 xdotool search --sync --name '^Zorvane$' | head -n 1) || fail "no window appeared"
read -r window_width < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')

taps=() # session entries of the taps made so far, to find the next target in that state
session()
{
    local entries="" at=0.5
    for path in "${taps[@]}"; do
        entries+="${entries:+,}{\"at\": $at, \"tap\": \"$path\"}"
        at=$(awk -v a="$at" 'BEGIN { printf "%.1f", a + 0.2 }')
    done
    echo "[$entries]" >"$work/session.json"
}
# Waits until the window shows, where a click aims, what the headless run shows there after the
# same taps: a person clicks what they see, and a busy machine may still be drawing the last step.
await_shown()
{
    local x=$1 y=$2 w=$3 h=$4 d
    "$zorvane" snapshot --launch "$launch" --session "$work/session.json" --at 3 -o "$work/target.png" \
        >/dev/null 2>&1 || fail "no snapshot of the screen before clicking $5"
    local area="${w}x${h}+$((x - w / 2))+$((y - h / 2))"
    convert "$work/target.png" -crop "$area" +repage -resize '24x24!' "$work/target-area.png"
    for _ in $(seq 60); do
        import -window "$window" "$work/now.png"
        convert "$work/now.png" -resize 720x -crop "$area" +repage -resize '24x24!' "$work/now-area.png"
        d=$(compare -metric MAE "$work/now-area.png" "$work/target-area.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
        awk -v d="$d" 'BEGIN { exit !(d < 0.08) }' && return 0
        sleep 0.25
    done
    fail "the window never showed $5 as the headless run does (last difference $d)"
}
click()
{
    session
    local line x y w h
    line=$("$zorvane" locate --launch "$launch" --session "$work/session.json" --at 3 "$1" 2>/dev/null | grep "^$1 ") ||
        fail "$1 is not on the screen"
    read -r _ x y w h <<<"$line"
    await_shown "$x" "$y" "$w" "$h" "$1"
    xdotool mousemove --window "$window" $((x * window_width / 720)) $((y * window_width / 720)) click 1
    sleep 1
    taps+=("$1")
}
# Waits for the module to log a line, as a person waits to see the screen change.
await_log()
{
    for _ in $(seq 100); do
        grep -q "$1" "$work/preview.out" && return 0
        sleep 0.1
    done
    fail "the module never logged '$1'"
}
click BottomUI/ThemesButton
click ThemePanelUI/ThemePanel/Tabs/Places
click ThemePanelUI/ThemePanel/Categories/Places/TajMahal
await_log "name TajMahal"
click ThemePanelUI/ThemePanel/Done
click BottomUI/CaptionButton
click CaptionEditor/EditTextPanel/InputField
xdotool type --delay 40 "Happy day"
sleep 0.3
click CaptionEditor/EditTextPanel/Ok
await_log "Happy day"
xdotool key Escape
sleep 1
xdotool key Escape
sleep 1
import -window "$window" "$work/window.png"

# The same state headless: the same taps, the text and the two back keys, then a snapshot.
cat >"$work/same.json" <<JSON
[{"at": 0.5, "tap": "BottomUI/ThemesButton"}, {"at": 0.7, "tap": "ThemePanelUI/ThemePanel/Tabs/Places"},
 {"at": 0.9, "tap": "ThemePanelUI/ThemePanel/Categories/Places/TajMahal"}, {"at": 1.1, "tap": "ThemePanelUI/ThemePanel/Done"},
 {"at": 1.3, "tap": "BottomUI/CaptionButton"}, {"at": 1.5, "type": "CaptionEditor/EditTextPanel/InputField", "text": "Happy day"},
 {"at": 1.7, "tap": "CaptionEditor/EditTextPanel/Ok"}, {"at": 1.9, "key": "back"}, {"at": 2.1, "key": "back"}]
JSON
"$zorvane" snapshot --launch "$launch" --session "$work/same.json" --at 5 -o "$work/snapshot.png" >/dev/null 2>&1 ||
    fail "no snapshot of the same state"

# F8 puts the photo changes on the beat: the slideshow of photos handed over starts over on the song's beats.
echo "{\"object\": \"ImageController\", \"operation\": \"GetImagesFromAndroid\", \"text\": \"$work/photo1.png?$work/photo2.png\"}" >&6
await_log "FadeImage sequence built"
xdotool key F8
await_log "FadeImage: photo changes on the beat, every 8 beats"

# The same renderer: up to scaling and the particles' positions, the pictures match.
convert "$work/window.png" -resize '90x160!' "$work/window-small.png"
convert "$work/snapshot.png" -resize '90x160!' "$work/snapshot-small.png"
difference=$(compare -metric MAE "$work/window-small.png" "$work/snapshot-small.png" null: 2>&1 |
    sed 's/.*(\(.*\))/\1/') || true
awk -v d="$difference" 'BEGIN { exit !(d < 0.06) }' || fail "the window and the snapshot differ by $difference"
echo "preview test: beats match, clicks and typing reach the module, window matches snapshot ($difference)"
