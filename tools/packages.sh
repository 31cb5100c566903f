# packages.sh: the Debian packages each README command needs (sourced by play.sh and test.sh).
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config llvm libfreetype-dev libfontconfig-dev
  fonts-dejavu-core libpng-dev)
PLAY_PACKAGES=("${BUILD_PACKAGES[@]}" libsdl2-dev)
TEST_PACKAGES=("${PLAY_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev)
# The Windows build (windows.sh), and what the tests need to run it under Wine.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64)
TEST_PACKAGES+=("${WINDOWS_PACKAGES[@]}" wine wine64 xvfb xdotool imagemagick)
