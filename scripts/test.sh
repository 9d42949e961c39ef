#!/usr/bin/env bash
# Builds the trees and runs every test in each:
#   build/normal  64-bit, wide characters, everything (RelWithDebInfo, the default)
#   build/release, build/debug  the same compiled in the other build types a
#                 user may pick, so that each stays free of warnings (-Werror);
#                 their tests are not run again
#   build/asan    the same under AddressSanitizer and UndefinedBehaviorSanitizer,
#                 each program's tests in a shuffled order (the seed is
#                 printed; TVR_SHUFFLE_SEED=N repeats an order)
#   build/m32     32-bit, narrow characters: the library side, run through qemu-i386
#   build/m32-ubsan  the same under UndefinedBehaviorSanitizer (AddressSanitizer
#                 does not run under the emulator)
#   build/fuzz    clang with libFuzzer: the fuzz targets of tests/fuzz, which
#                 replay their corpora (skipped where clang or its fuzzer
#                 runtime is missing; the other trees replay them too)
# Fails on the first tree that does not build or pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shared=${TVR_SHARED_DIR:-$(cd "$root/.." && pwd)/shared}
build=${TVR_BUILD_DIR:-$root/build}
jobs=${TVR_JOBS:-$(nproc)}
mkdir -p "$build"

# The 3DM oracle reads our staged files with openNURBS itself. The shared
# folder is read-only, so its package is installed into a copy in the build.
oracle="$build/3dm-oracle"
if command -v npm >/dev/null && [ -d "$shared/tools/3dm-oracle" ]; then
  if [ ! -d "$oracle/node_modules/rhino3dm" ]; then
    rm -rf "$oracle"
    cp -r "$shared/tools/3dm-oracle" "$oracle"
    chmod -R u+w "$oracle"
    (cd "$oracle" && npm ci --no-audit --no-fund >/dev/null) || echo "warning: oracle install failed; oracle tests will be skipped"
  fi
fi

configure() {  # tree, extra cmake arguments...
  local tree=$1; shift
  cmake -S "$root" -B "$build/$tree" -G Ninja \
    -DTVR_SHARED_DIR="$shared" -DTVR_ORACLE_DIR="$oracle" "$@" >/dev/null
}
run_tree() {  # tree
  cmake --build "$build/$1" -j "$jobs"
  (cd "$build/$1" && ctest --output-on-failure -j "$jobs")
}

configure normal
run_tree normal

# -O3 and -O0 warn where -O2 does not: every build type must compile cleanly.
for type in Release Debug; do
  tree=$(echo "$type" | tr '[:upper:]' '[:lower:]')
  configure "$tree" -DCMAKE_BUILD_TYPE="$type"
  cmake --build "$build/$tree" -j "$jobs"
done

# Tests must pass in any order: this tree runs them shuffled.
seed=${TVR_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
echo "asan tree: tests shuffled with seed $seed (TVR_SHUFFLE_SEED=$seed repeats the order)"
configure asan -DTVR_SANITIZE=ON
GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_tree asan

configure m32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/m32.cmake" -DTVR_NATIVE_BIN="$build/normal/bin"
run_tree m32

configure m32-ubsan -DCMAKE_TOOLCHAIN_FILE="$root/cmake/m32.cmake" -DTVR_NATIVE_BIN="$build/normal/bin" \
  -DTVR_SANITIZE_UNDEFINED=ON
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_tree m32-ubsan

# Only the fuzz programs and what they use are built here; clang's warnings
# are not the gate (the gcc trees are).
if command -v clang++ >/dev/null && [ -f "$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then
  configure fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTVR_FUZZ=ON -DTVR_WERROR=OFF
  cmake --build "$build/fuzz" -j "$jobs" --target tvr_fuzz
  (cd "$build/fuzz" && ctest --output-on-failure -j "$jobs" -L fuzz)
else
  echo "clang or its libFuzzer runtime is missing: the fuzz tree is skipped"
fi
echo "all trees passed"
