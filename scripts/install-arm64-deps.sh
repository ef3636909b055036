#!/usr/bin/env bash
# Installs what the aarch64 cross build and its test run under qemu need: the cross compilers,
# qemu and binfmt-support, and the arm64 builds of the libraries Zorvane links. It adds arm64
# as a second dpkg architecture, a change to the machine, so only `make arm64-test` runs it.
# Idempotent: touches apt only when something is missing.
set -euo pipefail

host_packages=(crossbuild-essential-arm64 qemu-user-static binfmt-support clang)
# The libraries of scripts/install-deps.sh that have code for the target (the header-only and
# architecture-independent ones, JSON and CLI11, are shared with the host).
library_packages=(
    libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
    libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev libkissfft-dev libopenh264-dev libaubio-dev
    libjpeg62-turbo-dev libwebp-dev libheif-dev libexif-dev
    libcairo2-dev libpango1.0-dev librsvg2-dev libsdl2-dev
    libcurl4-openssl-dev libzip-dev
)

# One architecture per query, so a package installed for both gives one status.
is_installed()
{
    local status
    status=$(dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | head -1) || return 1
    [[ "$status" == "installed" ]]
}

sudo=()
if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
        echo "install-arm64-deps: not root and no sudo" >&2
        exit 1
    fi
    sudo=(sudo)
fi

missing=()
for package in "${host_packages[@]}"; do
    is_installed "$package:$(dpkg --print-architecture)" || is_installed "$package:all" || missing+=("$package")
done
for package in "${library_packages[@]}"; do
    is_installed "$package:arm64" || missing+=("$package:arm64")
done
if ((${#missing[@]} == 0)); then
    echo "install-arm64-deps: all $((${#host_packages[@]} + ${#library_packages[@]})) packages are installed"
    exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "install-arm64-deps: adding arm64 as a dpkg architecture"
    "${sudo[@]}" dpkg --add-architecture arm64
fi
echo "install-arm64-deps: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
