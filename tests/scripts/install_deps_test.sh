#!/usr/bin/env bash
# scripts/install-deps.sh against a stand-in dpkg and apt on PATH: which states of a package count
# as installed, and that apt is called only for what is missing, with exactly that.
# Usage: install_deps_test.sh SOURCE_DIR
set -euo pipefail
script=$(cd "$1" && pwd)/scripts/install-deps.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# dpkg-query -W -f=FORMAT PACKAGE prints one "STATUS ARCH" line per line of the state file naming
# PACKAGE, else the state file's "*" lines; a package marked "absent" is one dpkg never heard of.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
format="" package=""
for argument; do
    case $argument in
    -f=* | --showformat=*) format=${argument#*=} ;;
    -*) ;;
    *) package=$argument ;;
    esac
done
lines=$(awk -v p="$package" '$1 == p { print $2, $3 }' "$STATE")
[[ -n $lines ]] || lines=$(awk '$1 == "*" { print $2, $3 }' "$STATE")
[[ -n $lines && $lines != absent* ]] || { echo "dpkg-query: no packages found matching $package" >&2; exit 1; }
# As dpkg-query does: the format once for each instance, its fields filled in, nothing between.
while read -r status architecture; do
    out=${format//'${db:Status-Status}'/$status}
    printf '%b' "${out//'${Architecture}'/$architecture}"
done <<<"$lines"
FAKE
cat >"$work/bin/dpkg" <<'FAKE'
#!/usr/bin/env bash
[[ $1 == --print-architecture ]] && echo amd64
FAKE
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $*" >>"$CALLS"
FAKE
cat >"$work/bin/sudo" <<'FAKE'
#!/usr/bin/env bash
exec "$@"
FAKE
chmod +x "$work/bin/"*

failures=0
# state file lines | the packages apt must install ("" for no apt call at all)
cases=(
    "* installed amd64|"
    "* installed all|"
    "* installed amd64;* installed i386|"
    "* installed amd64;libsdl2-dev installed amd64;libsdl2-dev installed i386|"
    "* installed amd64;libsdl2-dev installed amd64;libsdl2-dev config-files i386|"
    "* installed amd64;libsdl2-dev installed i386|libsdl2-dev"
    "* installed amd64;libsdl2-dev config-files amd64;libsdl2-dev installed i386|libsdl2-dev"
    "* installed amd64;xvfb not-installed amd64;ccache half-configured amd64|ccache xvfb"
    "* installed amd64;libzip-dev absent|libzip-dev"
)
for case in "${cases[@]}"; do
    state=${case%%|*} want=${case#*|}
    tr ';' '\n' <<<"$state" >"$work/state"
    : >"$work/calls"
    status=0
    STATE=$work/state CALLS=$work/calls PATH="$work/bin:$PATH" bash "$script" >"$work/out" 2>&1 || status=$?
    calls=$(cat "$work/calls")
    if [[ -z $want ]]; then
        expected=""
    else
        expected="apt-get update"$'\n'"apt-get install -y --no-install-recommends $want"
    fi
    # The script names missing packages in its own list's order; compare as sets.
    got_install=$(grep '^apt-get install' <<<"$calls" | tr ' ' '\n' | sort | tr '\n' ' ' || true)
    want_install=$(grep '^apt-get install' <<<"$expected" | tr ' ' '\n' | sort | tr '\n' ' ' || true)
    if ((status != 0)) || [[ $(grep -c . <<<"$calls") != $(grep -c . <<<"$expected") ]] ||
        [[ $got_install != "$want_install" ]]; then
        echo "install-deps test: with packages '$state' apt was called as:" >&2
        echo "${calls:-(not at all)}" >&2
        echo "expected: ${expected:-(not at all)}; exit status $status; output: $(cat "$work/out")" >&2
        failures=$((failures + 1))
    fi
done
((failures == 0)) || exit 1
echo "install-deps test: apt is called only for packages not installed for the machine's own architecture"
