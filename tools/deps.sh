# Debian packages the build, the tests and the program need; sourced by tools/test and tools/run.
# Installs only what is missing, so a prepared machine starts at once.
kadrotch_ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# npm fetches the morphological dictionary's data at configure time.
KADROTCH_BUILD_PACKAGES=(g++ cmake make qt6-base-dev qt6-translations-l10n libgtest-dev libgmock-dev
  libsimpleini-dev libbenchmark-dev libdawgdic-dev fonts-dejavu-core libzip-dev libexpat1-dev
  pkg-config)
command -v npm >/dev/null 2>&1 || KADROTCH_BUILD_PACKAGES+=(npm)
# The season's figures: the workbook writer, the charts (whose CMake package
# needs the OpenGL module's, which Debian 12 does not pull in with it).
KADROTCH_BUILD_PACKAGES+=(libxlsxwriter-dev qt6-charts-dev libqt6opengl6-dev)
KADROTCH_TEST_PACKAGES=(clang-16 libclang-rt-16-dev libreoffice-writer-nogui python3-uno strace)
# The workbook read back by the tests.
KADROTCH_TEST_PACKAGES+=(unzip)
# Building the Debian package (dpkg-shlibdeps finds its library dependencies)
# and checking the installed menu entry and file types.
KADROTCH_PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils xdg-utils shared-mime-info
  libglib2.0-bin)
# Screenshots of the windows under a virtual display, and of documents as PDF pages
KADROTCH_SCREENSHOT_PACKAGES=(xvfb openbox imagemagick xdotool poppler-utils)
# Run time: the screen plugins and the desktop's opener of documents.
KADROTCH_RUN_PACKAGES=(qt6-qpa-plugins xdg-utils)

# The word processors the program opens documents in when the desktop has no
# handler for RTF; true when one of them is installed.
kadrotch_has_word_processor() {
  local program
  for program in lowriter soffice abiword; do
    command -v "$program" >/dev/null 2>&1 && return 0
  done
  return 1
}
