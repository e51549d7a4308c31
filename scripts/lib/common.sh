# Shared by scripts/run and scripts/test: the Debian packages the build needs, installed only
# when missing, and the configure-and-build step.

ZV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Everything the build, the tests and the benchmarks need on a fresh Debian 12 machine.
ZV_PACKAGES=(
  cmake
  ninja-build
  g++
  pkg-config
  libsdl2-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libstb-dev
  libadplug-dev
  liblzo2-dev
  clang
  libclang-rt-14-dev
  # The launcher window: Qt Quick with its controls and their default desktop style, the
  # offscreen and X11 platforms, a font, and the X server its test starts.
  qt6-base-dev
  qt6-declarative-dev
  qml6-module-qtqml-workerscript
  qml6-module-qtquick
  qml6-module-qtquick-controls
  qml6-module-qtquick-layouts
  qml6-module-qtquick-templates
  qml6-module-qtquick-window
  qt6-qpa-plugins
  # Qt Quick Test's markup module, for the controls view's own tests.
  qml6-module-qttest
  # The SVG image format, for the controller pages' glyphs and controller picture.
  libqt6svg6
  fonts-dejavu-core
  xvfb
  xauth
  # The FM Towns Japanese font is rasterised from this 8x8 font at build time.
  fonts-misaki
  # The launcher's whole-program tests click into its window through the X server (XTEST).
  libxcb1-dev
  # The OpenGL renderer's tests: Mesa's software rasteriser (llvmpipe) behind GLX, and Xlib,
  # through which a test looks at the X server's screen.
  libgl1-mesa-dri
  libglx-mesa0
  libx11-dev
  # The remake's music: the SoundFont synthesiser library, and the small General MIDI SoundFont
  # its tests and benchmark play.
  libfluidsynth-dev
  timgm6mb-soundfont
)

zv_missing_packages() {
  local package
  for package in "${ZV_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$package"
    fi
  done
}

# Installs the missing packages through apt-get, with sudo when not root; a second run installs
# nothing.
zv_install_packages() {
  local missing
  mapfile -t missing < <(zv_missing_packages)
  if [ "${#missing[@]}" -eq 0 ]; then
    return 0
  fi
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}" >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# zv_build <build folder> <cmake arguments...>: configures (once) and builds everything there,
# with ZV_JOBS parallel jobs (all cores when unset).
zv_build() {
  local folder="$1"
  shift
  cmake -S "$ZV_ROOT" -B "$folder" -G Ninja "$@" >/dev/null
  cmake --build "$folder" --parallel "${ZV_JOBS:-$(nproc)}"
}
