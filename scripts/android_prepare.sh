#!/usr/bin/env bash
# Puts in place what the Android build needs besides the files in android/ (docs/ANDROID.md):
#   scripts/android_prepare.sh [SDL2_SOURCE SDL2_TTF_SOURCE SDL2_IMAGE_SOURCE]
# - the header-only libraries (nlohmann-json, CLI11) from their Debian packages, into
#   android/app/jni/include;
# - DejaVu Sans from fonts-dejavu-core, into the app's assets (fonts/);
# - the launcher icon at Android's five densities, painted by our icon program;
# - with the three unpacked source releases: links to them as android/app/jni/SDL, SDL_ttf and
#   SDL_image, and SDL's Java classes copied into the app's sources (org/libsdl/app).
set -euo pipefail
cd "$(dirname "$0")/.."
app=android/app
scripts/setup.sh
scripts/build.sh release >/dev/null

mkdir -p "$app/jni/include"
for header in nlohmann CLI; do
  [ -d "/usr/include/$header" ] || { echo "android_prepare: no /usr/include/$header" >&2; exit 1; }
  rm -rf "${app:?}/jni/include/$header"
  cp -r "/usr/include/$header" "$app/jni/include/"
done

mkdir -p "$app/src/main/assets/fonts"
for face in DejaVuSans DejaVuSans-Bold; do
  cp "/usr/share/fonts/truetype/dejavu/$face.ttf" "$app/src/main/assets/fonts/"
done

icons=$(mktemp -d "${TMPDIR:-/tmp}/nebula-icons.XXXXXX")
trap 'rm -rf "$icons"' EXIT
build/release/nebula_icons "$icons" ic_launcher 48 72 96 144 192
for pair in mdpi:48 hdpi:72 xhdpi:96 xxhdpi:144 xxxhdpi:192; do
  density=${pair%%:*} size=${pair##*:}
  mkdir -p "$app/src/main/res/mipmap-$density"
  cp "$icons/${size}x${size}/apps/ic_launcher.png" "$app/src/main/res/mipmap-$density/ic_launcher.png"
done
echo "android_prepare: headers, fonts and launcher icons are in place"

if [ $# -eq 0 ]; then
  echo "android_prepare: no SDL sources given; the Gradle build needs them (docs/ANDROID.md)"
  exit 0
fi
if [ $# -ne 3 ]; then
  echo "usage: scripts/android_prepare.sh [SDL2_SOURCE SDL2_TTF_SOURCE SDL2_IMAGE_SOURCE]" >&2
  exit 2
fi
link() {
  local source=$1 name=$2 marker=$3
  [ -f "$source/$marker" ] || { echo "android_prepare: $source has no $marker: not the $name source" >&2; exit 1; }
  rm -rf "${app:?}/jni/$name"
  ln -s "$(cd "$source" && pwd)" "$app/jni/$name"
}
link "$1" SDL include/SDL.h
link "$2" SDL_ttf SDL_ttf.h
link "$3" SDL_image include/SDL_image.h
java=$1/android-project/app/src/main/java/org/libsdl/app
[ -d "$java" ] || { echo "android_prepare: no SDL Java classes at $java" >&2; exit 1; }
mkdir -p "$app/src/main/java/org/libsdl"
rm -rf "$app/src/main/java/org/libsdl/app"
cp -r "$java" "$app/src/main/java/org/libsdl/app"
echo "android_prepare: SDL2, SDL2_ttf and SDL2_image linked, SDL's Java classes copied"
