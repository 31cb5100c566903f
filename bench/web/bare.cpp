// bare.cpp: the floor under the web page's first picture: a bare WebAssembly module that fills a
// 240 x 322 picture with one colour and puts it on the page's canvas, once, in the display's next
// refresh (requestAnimationFrame), as a page paced by the display would. Built with Debian's
// emscripten by bench/web/build_bare.sh; measured beside the game's page by first_picture.mjs.
#include <emscripten.h>

#include <cstdint>
#include <vector>

// clang-format off
EM_JS(void, bare_put, (const std::uint8_t* rgba, int width, int height), {
    var canvas = document.getElementById("screen");
    var context = canvas.getContext("2d");
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    var image = new ImageData(new Uint8ClampedArray(bytes), width, height);
    requestAnimationFrame(function() { context.putImageData(image, 0, 0); });
});
// clang-format on

int main() {
    constexpr int kWidth = 240;
    constexpr int kHeight = 322;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 0x80;
        rgba[i + 3] = 0xFF;
    }
    bare_put(rgba.data(), kWidth, kHeight);
    return 0;
}
