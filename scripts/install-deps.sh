#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine.
# Run as root (or through sudo).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  build-essential cmake ninja-build pkg-config \
  googletest libgtest-dev \
  zlib1g-dev \
  g++-multilib lib32z1-dev qemu-user \
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev \
  libdxflib-dev \
  nodejs npm
