// frame_compare.cpp: compares two outputs of the drawing check frame by frame, outside the two
// text labels (whose glyphs come from each system's own fonts), and says where they differ.
//
//   vantrel_frame_compare A B   A, B: frames of 240 x 270 RGB bytes, one after another
//
// Exit 0 when every frame agrees outside the labels, 1 when some differ (or there are none), 2
// when unreadable.
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 270;
constexpr long kFrameBytes = kWidth * kHeight * 3;
constexpr int kFramesListed = 8;

// The labels "Point" and "LV%d": the left cell of the status row.
bool InLabels(int x, int y) {
    return x < 30 && y >= 240;
}

bool ReadAll(const char* path, std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    unsigned char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: vantrel_frame_compare A B\n");
        return 2;
    }
    std::vector<unsigned char> a, b;
    if (!ReadAll(argv[1], a) || !ReadAll(argv[2], b)) {
        std::fprintf(stderr, "vantrel_frame_compare: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    if (a.size() % kFrameBytes != 0 || b.size() % kFrameBytes != 0) {
        std::fprintf(stderr, "vantrel_frame_compare: not whole 240 x 270 RGB frames\n");
        return 2;
    }
    long framesA = static_cast<long>(a.size() / kFrameBytes);
    long framesB = static_cast<long>(b.size() / kFrameBytes);
    if (framesA != framesB) {
        std::printf("%s has %ld frames, %s has %ld\n", argv[1], framesA, argv[2], framesB);
        return 1;
    }
    if (framesA == 0) {
        std::printf("no frames to compare\n");
        return 1;
    }
    long differing = 0;
    for (long f = 0; f < framesA; ++f) {
        const unsigned char* pa = &a[f * kFrameBytes];
        const unsigned char* pb = &b[f * kFrameBytes];
        long count = 0;
        int left = kWidth, top = kHeight, right = -1, bottom = -1;
        int firstX = 0, firstY = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const unsigned char* qa = pa + (y * kWidth + x) * 3;
                const unsigned char* qb = pb + (y * kWidth + x) * 3;
                if (InLabels(x, y) || (qa[0] == qb[0] && qa[1] == qb[1] && qa[2] == qb[2])) {
                    continue;
                }
                if (count == 0) {
                    firstX = x;
                    firstY = y;
                }
                ++count;
                left = x < left ? x : left;
                top = y < top ? y : top;
                right = x > right ? x : right;
                bottom = y > bottom ? y : bottom;
            }
        }
        if (count == 0) {
            continue;
        }
        if (differing < kFramesListed) {
            const unsigned char* qa = pa + (firstY * kWidth + firstX) * 3;
            const unsigned char* qb = pb + (firstY * kWidth + firstX) * 3;
            std::printf("frame %ld: %ld pixels differ within (%d,%d)-(%d,%d); first at (%d,%d): "
                        "%02x%02x%02x against %02x%02x%02x\n",
                        f + 1, count, left, top, right + 1, bottom + 1, firstX, firstY, qa[0],
                        qa[1], qa[2], qb[0], qb[1], qb[2]);
        }
        ++differing;
    }
    if (differing > 0) {
        std::printf("%ld of %ld frames differ outside the labels\n", differing, framesA);
        return 1;
    }
    std::printf("all %ld frames agree outside the labels\n", framesA);
    return 0;
}
