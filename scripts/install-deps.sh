#!/usr/bin/env bash
# Installs the Debian 12 packages that Zorvane's build, tests and tools need.
# Idempotent: installs only what is missing, and touches apt only when something is.
set -euo pipefail

packages=(
    # toolchain
    build-essential cmake ninja-build pkg-config clang-format ccache
    # the Python tools' formatter and checker (CI's python-check)
    black flake8
    # the second compiler, its sanitizer and libFuzzer runtimes (CI's clang, sanitizer and fuzz builds)
    clang libclang-rt-14-dev
    # core libraries and test frameworks
    nlohmann-json3-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
    # audio and video (decoding, resampling, encoding, muxing)
    libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev ffmpeg
    libkissfft-dev
    # the BSD-licensed H.264 encoder beside x264
    libopenh264-dev
    # whole-song beat tracking
    libaubio-dev
    # still images and their metadata
    libjpeg62-turbo-dev libwebp-dev libheif-dev libexif-dev
    # vector drawing and text
    libcairo2-dev libpango1.0-dev librsvg2-dev fonts-noto-core fonts-noto-color-emoji
    # the preview window, and the desktop it is tested on
    libsdl2-dev libasound2-dev xvfb xdotool x11-apps imagemagick
    # network and archives
    libcurl4-openssl-dev libzip-dev
    # the Java host test of the embedding library
    openjdk-17-jdk-headless
    # the benchmark scripts' reference tools
    hyperfine libjpeg-turbo-progs libvips-tools bc time
)

native=$(dpkg --print-architecture)

# dpkg-query lists a package once for each architecture it is known for (a machine with a second
# architecture can have it for both); the one this machine builds with, or "all", must be installed.
is_installed()
{
    local status architecture
    while read -r status architecture; do
        [[ $status == installed && ($architecture == "$native" || $architecture == all) ]] && return 0
    done < <(dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$1" 2>/dev/null)
    return 1
}

missing=()
for package in "${packages[@]}"; do
    is_installed "$package" || missing+=("$package")
done

if ((${#missing[@]} == 0)); then
    echo "install-deps: all ${#packages[@]} packages are installed"
    exit 0
fi

sudo=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: missing ${missing[*]}, and not root and no sudo to install them" >&2
        exit 1
    fi
    sudo=(sudo)
fi

echo "install-deps: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
