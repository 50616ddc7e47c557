// Build step, run on the build machine: writes the program's picture as the .ico file that
// the executable's resources and the installer's shortcuts show.
#include <cstdio>
#include <fstream>

#include "app/tray_icon_pixels.h"
#include "ui_win32/ico_file.h"
#include "ui_win32/icon_resample.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.ico\n", argv[0]);
        return 2;
    }
    const std::vector<std::uint8_t> picture = tamsel::tray_icon_pixels();
    std::vector<tamsel::win32::IcoImage> images;
    // The sizes the shell asks for most, at 100 % to 200 %; each drawn from the one picture.
    for (const int size : {16, 20, 24, 32, 40, 48, 64}) {
        images.push_back({size, tamsel::win32::resample_rgba(picture, tamsel::TRAY_ICON_SIZE, size)});
    }
    const std::vector<std::uint8_t> bytes = tamsel::win32::ico_file(images);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good() ? 0 : 1;
}
