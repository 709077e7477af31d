#!/usr/bin/env bash
# Builds Bullet for the web build (static, float, emscripten) from Debian's
# source package, into PREFIX (the web build folder's bullet/). Does nothing
# when PREFIX already holds it. The source package comes through apt with a
# private source list, so the machine's apt setup is left as it is.
#
#   tools/build-web-bullet.sh PREFIX
set -euo pipefail
prefix=$(realpath -m "$1")
[ -f "$prefix/lib/libBulletDynamics.a" ] && exit 0
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
work=$prefix/src
mkdir -p "$work"
cd "$work"
if ! ls bullet_*.dsc >/dev/null 2>&1; then
  command -v dpkg-source >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq dpkg-dev
  apt_dir=$work/apt
  mkdir -p "$apt_dir/lists/partial"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
    >"$apt_dir/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
  apt-get "${apt_opts[@]}" update -qq
  apt-get "${apt_opts[@]}" source --download-only -qq bullet
  rm -rf "$apt_dir"
fi
rm -rf source
dpkg-source --no-check -x bullet_*.dsc source >/dev/null
emcmake cmake -S source -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DCMAKE_CXX_FLAGS="-fexceptions" >/dev/null
cmake --build build -j "${DT_JOBS:-4}" >build.log || { tail -20 build.log; exit 1; }
cmake --install build >/dev/null
rm -rf build source build.log
