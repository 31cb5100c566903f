# packages.sh: the Debian packages each README command needs (sourced by play.sh, test.sh,
# web.sh, deb.sh and the other scripts).
# fontconfig's fc-match finds the text face once, when the build is configured.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config llvm libfreetype-dev libfontconfig-dev fontconfig
  fonts-dejavu-core libpng-dev)
PLAY_PACKAGES=("${BUILD_PACKAGES[@]}" libsdl2-dev)
# The page's glyphs are rendered when it is built, by a tool built with the machine's own
# compiler over the same face.
WEB_PACKAGES=(cmake ninja-build llvm emscripten python3 brotli g++ pkg-config libfreetype-dev
  libfontconfig-dev fontconfig fonts-dejavu-core)
# The tests play the real window under Xvfb (full screen under a small window manager, jwm) and
# the page in headless Chromium.
TEST_PACKAGES=("${PLAY_PACKAGES[@]}" libgtest-dev libgmock-dev libbenchmark-dev
  xvfb jwm xdotool imagemagick python3 emscripten brotli chromium curl)
WEB_TEST_PACKAGES=("${TEST_PACKAGES[@]}")
# The Windows build (windows.sh); the tests also run it under Wine.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64)
TEST_PACKAGES+=("${WINDOWS_PACKAGES[@]}" wine wine64)
# The Debian package (deb.sh): Debian's packaging tools, the checks, and the package's own
# build dependencies (debian/control).
DEB_PACKAGES=("${PLAY_PACKAGES[@]}" debhelper dpkg-dev fakeroot lintian desktop-file-utils
  appstream)
# The tests build the package too, read the installed window's icon (xprop) and check the
# manual page (mandoc, man).
TEST_PACKAGES+=(debhelper dpkg-dev fakeroot lintian desktop-file-utils appstream x11-utils mandoc
  man-db)
