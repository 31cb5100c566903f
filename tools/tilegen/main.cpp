// main.cpp: vantrel_tilegen --bmp FILE --ico FILE --png FILE [--scale N] --icons DIR
// --icon-sheet FILE: redraws the tile strip, the icon, the enlarged strip preview, the launcher
// icons and their preview sheet. Run by the `art` build target.
#include "art.h"
#include "png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "vantrel_tilegen: %s\n", why);
    std::fprintf(stderr, "usage: vantrel_tilegen [--bmp FILE] [--ico FILE] [--png FILE] "
                         "[--scale 1..16]\n"
                         "       [--icons DIR] [--icon-sheet FILE]\n");
    return 2;
}

// Writes beside the target and renames over it, so a failed write leaves the old file whole.
bool Replace(const std::string& path, const std::string& written) {
    if (std::rename(written.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "vantrel_tilegen: cannot replace %s: %s\n", path.c_str(),
                     std::strerror(errno));
        std::remove(written.c_str());
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const vantrel::tilegen::Bytes& bytes) {
    std::string temp = path + ".new";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "vantrel_tilegen: cannot write %s: %s\n", temp.c_str(),
                     std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "vantrel_tilegen: writing %s failed\n", temp.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return Replace(path, temp);
}

bool WritePng(const std::string& path, const vantrel::tilegen::IndexedStrip& strip, int scale) {
    std::string temp = path + ".new", error;
    if (!vantrel::tilegen::WriteStripPng(temp, strip, scale, error)) {
        std::fprintf(stderr, "vantrel_tilegen: cannot write %s: %s\n", temp.c_str(), error.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return Replace(path, temp);
}

bool WriteIcon(const std::string& path, const vantrel::tilegen::ArgbPicture& picture) {
    std::string temp = path + ".new", error;
    if (!vantrel::tilegen::WriteArgbPng(temp, picture, error)) {
        std::fprintf(stderr, "vantrel_tilegen: cannot write %s: %s\n", temp.c_str(), error.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return Replace(path, temp);
}

// vantrel-N.png for every launcher size and vantrel-maskable-512.png.
bool WriteIcons(const std::string& dir) {
    using namespace vantrel::tilegen;
    bool ok = true;
    for (int size : kLauncherSizes)
        ok = WriteIcon(dir + "/" + LauncherIconName(size), DrawLauncherIcon(size)) && ok;
    return WriteIcon(dir + "/" + MaskableIconName(), DrawMaskableIcon(kMaskableSize)) && ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string bmp, ico, png, icons, sheet;
    int scale = 4;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc)
            return Usage(("missing value after " + flag).c_str());
        std::string value = argv[++i];
        if (flag == "--bmp") {
            bmp = value;
        } else if (flag == "--ico") {
            ico = value;
        } else if (flag == "--png") {
            png = value;
        } else if (flag == "--icons") {
            icons = value;
        } else if (flag == "--icon-sheet") {
            sheet = value;
        } else if (flag == "--scale") {
            char* end = nullptr;
            long s = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || s < 1 || s > 16)
                return Usage("--scale takes a whole number from 1 to 16");
            scale = static_cast<int>(s);
        } else {
            return Usage(("unknown option " + flag).c_str());
        }
    }
    if (bmp.empty() && ico.empty() && png.empty() && icons.empty() && sheet.empty())
        return Usage("nothing to write");

    auto art = vantrel::tilegen::MakeArt();
    if (!art) {
        std::fprintf(stderr, "vantrel_tilegen: the drawing uses a colour outside the palette\n");
        return 1;
    }
    bool ok = true;
    if (!bmp.empty())
        ok = WriteFile(bmp, art->tilesBmp) && ok;
    if (!ico.empty())
        ok = WriteFile(ico, art->vantrelIco) && ok;
    if (!png.empty())
        ok = WritePng(png, art->strip, scale) && ok;
    if (!icons.empty())
        ok = WriteIcons(icons) && ok;
    if (!sheet.empty())
        ok = WriteIcon(sheet, vantrel::tilegen::DrawIconSheet()) && ok;
    return ok ? 0 : 1;
}
