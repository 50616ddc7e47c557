// Build step: writes the program's picture as a PNG for the desktop menu entry.
#include <QString>

#include <cstdio>

#include "ui/tray_picture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    return tamsel::tray_picture().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
