# packages.sh: the Debian packages each README command needs (sourced by play.sh and test.sh).
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config llvm libfreetype-dev libfontconfig-dev
  fonts-dejavu-core libpng-dev)
PLAY_PACKAGES=("${BUILD_PACKAGES[@]}" libsdl2-dev)
TEST_PACKAGES=("${PLAY_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev)
WEB_PACKAGES=(cmake ninja-build llvm emscripten python3)
WEB_TEST_PACKAGES=("${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" chromium)
