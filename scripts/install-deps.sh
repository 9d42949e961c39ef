#!/usr/bin/env bash
# Installs everything the build, the tests and the benchmarks need on a fresh
# Debian machine. Run as root (or through sudo). clang and its runtime
# (libFuzzer) build the fuzz targets (tests/fuzz); valgrind watches dxflib,
# which is not built with the sanitizers; assimp-utils is the converter
# bench_export sets the export against.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  googletest libgtest-dev \
  zlib1g-dev libisal-dev \
  g++-multilib lib32z1-dev qemu-user \
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev \
  libocct-visualization-dev \
  libdxflib-dev \
  valgrind \
  clang libclang-rt-dev \
  assimp-utils \
  python3-ezdxf
# Node.js runs the 3DM oracle in the tests. A machine may already carry its
# own Node.js build, whose package conflicts with the distribution's npm:
# install the distribution's only where there is none.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  apt-get install -y --no-install-recommends nodejs npm
fi
