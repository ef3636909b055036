#!/usr/bin/env bash
# The preview window worked as a person would, on a virtual X display: its beats are the headless
# run's; clicks on the theme panel, a theme, the caption dialog and typed text reach the module;
# what the window shows is what `zorvane snapshot` renders for the same taps and text; a save shows
# the recording's progress, then the share screen with the saved file and a way back to editing.
# Without a display it says so and fails; without a sound card it says so in its own words only.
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

# No display: one line saying so, and a failure, not a window drawn nowhere.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$zorvane" preview --launch "$launch" --host-stdin --seconds 1 \
    </dev/null >/dev/null 2>"$work/nodisplay.err" || status=$?
((status != 0)) || fail "without a display the preview exited 0"
[[ $(cat "$work/nodisplay.err") == "zorvane: no display to open the window on; run it on a desktop, or set DISPLAY" ]] ||
    fail "without a display it said: $(cat "$work/nodisplay.err")"

# A display of our own.
exec 5<> <(:)
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 display <&5 || fail "Xvfb did not start"
export DISPLAY=:$display

# No sound card (an ALSA device that is not there, whatever this machine has): our line, no ALSA lines.
# ALSA's plugins are unloaded once the device fails to open, leaving allocations of theirs that
# LeakSanitizer can no longer name (nor suppress by library): leaks are not looked for in this run.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    SDL_AUDIODRIVER=alsa AUDIODEV=zorvane-no-such-device "$zorvane" preview --launch "$launch" --host-stdin --seconds 1 \
    </dev/null >/dev/null 2>"$work/nosound.err" || fail "without a sound card the preview failed: $(cat "$work/nosound.err")"
grep -q "^zorvane: no audio device (.*); the preview plays silently$" "$work/nosound.err" ||
    fail "without a sound card it did not say so: $(cat "$work/nosound.err")"
! grep -v "^zorvane: " "$work/nosound.err" || fail "lines not of ours on standard error without a sound card"

mkfifo "$work/host"
(cd "$work" && SDL_AUDIODRIVER=dummy exec "$zorvane" preview --launch "$launch" --host-stdin <"$work/host" \
    >"$work/preview.out" 2>"$work/preview.err") &
pids+=($!)
exec 6>"$work/host" # keeps the window's standard input open
window=$(timeout 20 xdotool search --sync --name '^Zorvane$' | head -n 1) || fail "no window appeared"
read -r window_width < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')

steps=() # session entries of what was done so far, to find the next target in that state
# Steps come 0.2 s apart from 0.5 s on; a step written "T|entry" comes at T seconds instead.
session()
{
    local entries="" at=0.5
    for step in "${steps[@]}"; do
        if [[ $step == *'|'* ]]; then at=${step%%|*} step=${step#*|}; fi
        entries+="${entries:+,}{\"at\": $at, $step}"
        at=$(awk -v a="$at" 'BEGIN { printf "%.1f", a + 0.2 }')
    done
    echo "[$entries]" >"$work/session.json"
}
# The difference between the window and the headless frame, both shrunk: the whole screen, or the
# area around a point.
difference()
{
    local area=$1 size=$2
    import -window "$window" "$work/now.png"
    convert "$work/now.png" -resize 720x $area +repage -resize "$size!" "$work/now-small.png"
    convert "$work/target.png" $area +repage -resize "$size!" "$work/target-small.png"
    compare -metric MAE "$work/now-small.png" "$work/target-small.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true
}
# Waits until the window shows what the headless run shows after the same steps, on the whole
# screen and, before a click, where it aims: a person acts on what they see, and a busy machine
# may still be drawing the last step.
await_shown()
{
    local what=$1 area="" whole part
    session
    "$zorvane" snapshot --launch "$launch" --session "$work/session.json" --at 3 -o "$work/target.png" \
        >/dev/null 2>&1 || fail "no snapshot of the screen before $what"
    [[ $# -gt 1 ]] && area="-crop ${4}x${5}+$(($2 - $4 / 2))+$(($3 - $5 / 2))"
    for _ in $(seq 120); do
        whole=0
        ((whole_screen)) && whole=$(difference "" 90x160)
        part=0
        [[ -n $area ]] && part=$(difference "$area" 24x24)
        awk -v w="$whole" -v p="$part" 'BEGIN { exit !(w < 0.06 && p < 0.08) }' && return 0
        sleep 0.25
    done
    fail "the window never showed $what as the headless run does (last difference $whole, $part)"
}
whole_screen=1 # whether the whole screen must match too, not only where a click aims
click() # PATH [TIME]: clicks a control once the window shows it as the headless run does
{
    session
    local line x y w h
    line=$("$zorvane" locate --launch "$launch" --session "$work/session.json" --at 3 "$1" 2>/dev/null | grep "^$1 ") ||
        fail "$1 is not on the screen"
    read -r _ x y w h <<<"$line"
    await_shown "the click on $1" "$x" "$y" "$w" "$h"
    xdotool mousemove --window "$window" $((x * window_width / 720)) $((y * window_width / 720)) click 1
    steps+=("${2:+$2|}\"tap\": \"$1\"")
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
steps+=('"type": "CaptionEditor/EditTextPanel/InputField", "text": "Happy day"')
click CaptionEditor/EditTextPanel/Ok
await_log "Happy day"
await_shown "the caption"
xdotool key Escape
steps+=('"key": "back"')
await_shown "the first back key"
xdotool key Escape
steps+=('"key": "back"')
await_shown "the second back key"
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

# Saving, as a person does it: the save control and the watermark choice, in the state above. The
# photos handed over and F8 are not among the headless steps: from here only where a click aims is
# compared.
whole_screen=0
# The second back key (at 2.3 s) asked whether to leave the editor: stay (its buttons answer once it
# has opened).
click ExitDialog/Panel/Stay 2.7
click BottomUI/SaveButton
click SaveUI/WatermarkDialog/Panel/WithWatermark

# The share of the bar's row (content pixels 140 to 580 at 830) in the accent colour.
bar_filled()
{
    import -window "$window" "$work/now.png"
    convert "$work/now.png" -resize 720x -crop 440x1+140+830 +repage -resize '100x1!' -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 && $3 > 200 && $4 > 150 && $5 < 120 { n++ } END { print n + 0 }'
}
# Waits until the window shows the bar fuller than FILLED percent, while the video is not written.
await_bar_beyond()
{
    local filled
    for _ in $(seq 240); do
        grep -q "video saved" "$work/preview.out" && fail "the video was saved before the bar passed $1%"
        filled=$(bar_filled)
        ((filled > $1)) && echo "$filled" && return 0
        sleep 0.05
    done
    fail "the recording's bar never passed $1% (last $filled%)"
}
first=$(await_bar_beyond 0)
second=$(await_bar_beyond "$first")

# The share screen: the saved file's path printed, and the window showing the way back to editing.
# The recording runs in real time, the video's length and its end splash.
for _ in $(seq 1200); do grep -q "video saved to" "$work/preview.out" && break || sleep 0.1; done
await_log "video saved to"
video=$(sed -n 's/^zorvane: video saved to //p' "$work/preview.out")
[[ -s $video ]] || fail "the saved video $video is not there"
back_button()
{
    import -window "$window" "$work/now.png"
    convert "$work/now.png" -resize 720x -crop 400x60+160+670 +repage -scale '1x1!' -depth 8 txt:- |
        awk -F'[(),]' 'NR > 1 { exit !($3 > 200 && $4 > 150 && $5 < 120) }'
}
for _ in $(seq 100); do back_button && break || sleep 0.05; done
back_button || fail "the window does not show the share screen's Back to editing button"
xdotool mousemove --window "$window" $((360 * window_width / 720)) $((700 * window_width / 720)) click 1
await_log "back to editing"

# Back on a fresh editing screen: the window shows what the launch alone shows.
"$zorvane" snapshot --launch "$launch" --at 3 -o "$work/fresh.png" >/dev/null 2>&1 || fail "no snapshot of a fresh start"
convert "$work/fresh.png" -resize '90x160!' "$work/fresh-small.png"
for _ in $(seq 100); do
    import -window "$window" "$work/now.png"
    convert "$work/now.png" -resize '90x160!' "$work/now-small.png"
    back=$(compare -metric MAE "$work/now-small.png" "$work/fresh-small.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/') || true
    awk -v d="$back" 'BEGIN { exit !(d < 0.06) }' && break
    sleep 0.1
done
awk -v d="$back" 'BEGIN { exit !(d < 0.06) }' || fail "after Back to editing the window differs from a fresh start by $back"
echo "preview test: beats match, clicks and typing reach the module, window matches snapshot ($difference);" \
    "saving showed the bar at $first% then $second%, the share screen for $(basename "$video"), then the editing screen"
