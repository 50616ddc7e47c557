#pragma once

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

#include "ui_win32/control_host.h"

namespace tamsel::win32 {

// The window's two fonts at one DPI: "Microsoft YaHei UI" at 10 points, or the system's
// message font at 10 points where that face is missing; the same face in bold for headings.
class UiFonts {
public:
    explicit UiFonts(UINT dpi);
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    HFONT get(FontRole role) const { return role == FontRole::Bold ? bold_ : normal_; }

private:
    HFONT normal_;
    HFONT bold_;
};

// Fonts for `dpi`, already given to every control in its role (without a redraw: a layout follows).
std::unique_ptr<UiFonts> refont_controls(UINT dpi, const std::vector<std::pair<HWND, FontRole>>& controls);

}  // namespace tamsel::win32
