#pragma once

#include <QImage>

namespace tamsel {

// The program's 64 × 64 picture: a blue rounded square with three white bars on a
// transparent ground. Used for the tray icon, the window icon and the desktop icon.
QImage tray_picture();

}  // namespace tamsel
