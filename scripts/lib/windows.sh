# Shared by the Windows scripts: the MinGW-w64 cross build's dependencies, a virtual display
# and a fresh wine prefix. Source after packages.sh, from the repository root;
# `stop_windows_env` (set as the EXIT trap) ends the display and wine and removes the prefix.

TAMSEL_WINDOWS_PACKAGES="cmake ninja-build nlohmann-json3-dev g++-mingw-w64-x86-64-posix wine64 fonts-wine xvfb xauth
  fonts-wqy-microhei"
windows_toolchain="$PWD/cmake/mingw-w64.cmake"
windows_deps="$PWD/build/windows-deps"
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")

# nlohmann/json is header-only: the host's copy serves, seen through the target prefix so the
# cross build never looks into the host's /usr/include. With "gtest", GoogleTest for the
# target too, built once from Debian's source package and kept in the cache folder.
prepare_windows_deps() {
  if [ "${1:-}" = gtest ] && [ ! -f "$windows_deps/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$windows_deps/googletest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$windows_toolchain" -DCMAKE_INSTALL_PREFIX="$windows_deps" -DBUILD_GMOCK=OFF \
      -DINSTALL_GTEST=ON
    cmake --build "$windows_deps/googletest-build"
    cmake --install "$windows_deps/googletest-build"
  fi
  mkdir -p "$windows_deps/include" "$windows_deps/share/cmake"
  ln -sfn /usr/include/nlohmann "$windows_deps/include/nlohmann"
  ln -sfn /usr/share/cmake/nlohmann_json "$windows_deps/share/cmake/nlohmann_json"
}

project_version() { sed -n 's/^project(TamselBackup VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt; }

# The two programs of a Windows build, stripped, in <build>/package/TamselBackup; prints
# <build>/package.
stage_windows_programs() {
  local build=$1 stage=$PWD/$1/package
  rm -rf "$stage"
  cmake --install "$build" --prefix "$stage/install" --strip >/dev/null
  mkdir -p "$stage/TamselBackup"
  cp "$stage/install/bin/tamsel-backup.exe" "$stage/install/bin/tamsel-backup-cli.exe" "$stage/TamselBackup/"
  echo "$stage"
}

# The installer (NSIS) of the programs in `bin_dir`, with the icon of the Windows build `build`.
make_installer() {
  local build=$1 bin_dir=$2 out=$3
  makensis -V2 -DVERSION="$(project_version)" -DBIN_DIR="$bin_dir" -DICON="$PWD/$build/src/ui_win32/tamsel-backup.ico" \
    -DOUT_FILE="$out" packaging/windows/tamsel-backup.nsi
}

windows_xvfb_pid=""
windows_prefix=""

# A virtual display of the given size ("1280x1024" unless told) on the first free number.
start_virtual_display() {
  local size=${1:-1280x1024} n
  for n in $(seq 71 160); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
      windows_xvfb_pid=$!
      export DISPLAY=":$n"
      local _
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
      echo "Xvfb did not start on :$n" >&2
      return 1
    fi
  done
  echo "no free X display number" >&2
  return 1
}

# A fresh wine prefix set up as a Chinese Windows desktop would be for the program.
start_wine_prefix() {
  windows_prefix=$(mktemp -d)
  export WINEPREFIX="$windows_prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  echo "正在准备 wine 环境 / preparing a fresh wine prefix (the first start takes a while)"
  "$wine" wineboot --init >/dev/null 2>&1
  # Wine presents itself as Windows 7 unless told; the program and its installer want 10.
  "$wine" winecfg /v win10 >/dev/null 2>&1
  # Wine reports every dot file as hidden unless told otherwise; the tests want the attribute a
  # file really has.
  "$wine" reg add 'HKCU\Software\Wine' /v ShowDotFiles /d Y /f >/dev/null 2>&1
  # A test program that crashes must end and be reported, not wait in the debugger forever.
  "$wine" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /f >/dev/null 2>&1 || true
  # The window's font, "Microsoft YaHei UI", and the installer's, SimSun, are not part of wine;
  # a free Chinese face stands in for them.
  local face
  for face in "Microsoft YaHei UI" SimSun 宋体; do
    "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
  done
  # Marlett draws the title bar's buttons; this wine does not put it into a new prefix.
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  # Title bars and message boxes use wine's own faces; like Windows' faces they fall back to a
  # Chinese one for Chinese text.
  for face in Tahoma "Microsoft Sans Serif"; do
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f >/dev/null 2>&1
  done
  "$wineserver" -w 2>/dev/null || true
}

stop_windows_env() {
  if [ -n "$windows_prefix" ]; then
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$windows_prefix"
  fi
  if [ -n "$windows_xvfb_pid" ]; then kill "$windows_xvfb_pid" 2>/dev/null || true; fi
}
