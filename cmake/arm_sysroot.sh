#!/usr/bin/env bash
# Unpacks Debian's armel packages into the given folder, from the same sources that this machine installs from. Nothing
# in them is run, so it needs neither root nor emulation. A folder that holds these packages already is left alone.
set -euo pipefail

sysroot=$1
packages=(
    libc6-dev libstdc++6 zlib1g-dev libmad0-dev libjpeg-dev libtinyxml-dev libssl-dev
    libagg-dev libfreetype-dev libfontconfig-dev libpng-dev libgif-dev libwebp-dev
    libgtest-dev libgmock-dev openjdk-17-jre-headless
)
[[ $(cat "$sysroot/.packages" 2>/dev/null) == "${packages[*]}" ]] && exit 0

debian_sources() {
    apt-get indextargets --format 'deb $(REPO_URI) $(RELEASE) main' 'Origin: Debian' 'Identifier: Packages' | sort -u
}
[[ $(debian_sources) ]] || ((EUID != 0)) || apt-get update -qq
mapfile -t sources < <(debian_sources)
((${#sources[@]})) || {
    echo "No Debian source is known. On Debian 12, run apt-get update first." >&2
    exit 1
}

echo "Fetching the ARM libraries"
rm -rf "$sysroot"
mkdir -p "$(dirname "$sysroot")"
mmdebstrap --quiet --mode=chrootless --variant=extract --architectures=armel --skip=check/qemu,check/chrootless \
    --include="${packages[*]}" bookworm "$sysroot" "${sources[@]}"

# An absolute link would lead out of the folder, to this machine's own files.
find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    ln -sfn "$sysroot$(readlink "$link")" "$link"
done
# The tests draw with this machine's fonts. The emulator looks here first, and here there are settings but no fonts.
rm -rf "$sysroot/etc/fonts" "$sysroot/usr/share/fonts"

echo "${packages[*]}" >"$sysroot/.packages"
