#!/usr/bin/env bash
# Checks what can be checked of the Android build on a desktop, without the NDK or the
# Android SDK (docs/ANDROID.md says what this leaves unchecked):
#   1. the manifest and the resources are well-formed XML;
#   2. android/app/jni/CMakeLists.txt configures and builds libmain.so from the game's
#      sources with clang and libc++ (the NDK's compiler and C++ library), warnings as
#      errors, against the system's SDL (NEBULA_ANDROID_HOST_CHECK), leaving no symbol
#      undefined;
#   3. the library is loaded and its SDL_main found by name, as SDL's Java activity does,
#      and the game runs headless from it to its summary line.
#   scripts/android_check.sh [BUILD_DIR]      (default build/android-check)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/android-check}
jobs=$(nproc 2>/dev/null || echo 2)
scripts/setup.sh

xmllint --noout android/app/src/main/AndroidManifest.xml android/app/src/main/res/values/*.xml
echo "android_check: the manifest and resources are well-formed XML"

# -O0 without debug info: this build checks that everything compiles and links, quickly.
CC=clang CXX=clang++ cmake -S android/app/jni -B "$out" -DNEBULA_ANDROID_HOST_CHECK=ON -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="-stdlib=libc++ -O0 -Werror" -DCMAKE_SHARED_LINKER_FLAGS="-stdlib=libc++ -Wl,--no-undefined" \
  >/dev/null
cmake --build "$out" -j "$jobs" >/dev/null
echo "android_check: $out/libmain.so builds with clang and libc++, no symbol left undefined"

# What the activity does: load the library, look SDL_main up by name, call it with the
# program name SDL passes first.
cat >"$out/load_main.c" <<'SRC'
#include <dlfcn.h>
#include <stdio.h>
int main(int argc, char** argv) {
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) { fprintf(stderr, "%s\n", dlerror()); return 90; }
    int (*run)(int, char**) = (int (*)(int, char**))dlsym(library, "SDL_main");
    if (!run) { fprintf(stderr, "no SDL_main: %s\n", dlerror()); return 91; }
    argv[1] = "app_process";
    return run(argc - 1, argv + 1);
}
SRC
clang -O1 -o "$out/load_main" "$out/load_main.c" -ldl
data=$(mktemp -d "${TMPDIR:-/tmp}/nebula-android-check.XXXXXX")
trap 'rm -rf "$data"' EXIT
summary=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$out/load_main" "$out/libmain.so" \
  --headless --level 1 --frames 60 --data-dir "$data" </dev/null | tail -n 1)
[[ "$summary" =~ ^scene=[0-9]+\ name=\"[^\"]+\"\ time=1\.0\ taps=0\ types=0$ ]] || {
  echo "android_check: the game from libmain.so printed '$summary'" >&2
  exit 1
}
echo "android_check: SDL_main from libmain.so runs the game: $summary"
