/*
 * Makes the normal and bold fonts for one DPI, preferring the named face and otherwise using the
 * system's message face. Each UiFonts owns its two HFONTs and deletes them with itself.
 * refont_controls makes a fresh set and hands it to every recorded control.
 */
#include "ui_win32/ui_fonts.h"

#include <cwchar>

namespace tamsel::win32 {
namespace {

constexpr const wchar_t* PREFERRED_FACE = L"Microsoft YaHei UI";
constexpr int POINTS = 10;

// Called only for a match; returning 0 stops the enumeration at the first one.
int CALLBACK note_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool face_installed(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 characters are copied, so the zeroed last character keeps the name
    // terminated.
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, note_found, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

LOGFONTW base_font(UINT dpi) {
    LOGFONTW font{};
    if (face_installed(PREFERRED_FACE)) {
        wcsncpy(font.lfFaceName, PREFERRED_FACE, LF_FACESIZE - 1);
        font.lfCharSet = DEFAULT_CHARSET;
        font.lfQuality = CLEARTYPE_QUALITY;
    } else {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        // Only the message font's face and style are kept; its size is replaced below.
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
        font = metrics.lfMessageFont;
    }
    // A negative height asks for character height. For example, 10 points at 96 DPI gives
    // -MulDiv(10, 96, 72) = -13, and at 144 DPI gives -20.
    font.lfHeight = -MulDiv(POINTS, static_cast<int>(dpi), 72);
    font.lfWidth = 0;
    font.lfWeight = FW_NORMAL;
    return font;
}

}  // namespace

UiFonts::UiFonts(UINT dpi) {
    LOGFONTW font = base_font(dpi);
    normal_ = CreateFontIndirectW(&font);
    font.lfWeight = FW_BOLD;
    bold_ = CreateFontIndirectW(&font);
}

UiFonts::~UiFonts() {
    DeleteObject(normal_);
    DeleteObject(bold_);
}

// The caller must keep the returned fonts alive as long as the controls use them.
std::unique_ptr<UiFonts> refont_controls(UINT dpi, const std::vector<std::pair<HWND, FontRole>>& controls) {
    auto fonts = std::make_unique<UiFonts>(dpi);
    for (const auto& [control, role] : controls) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts->get(role)), FALSE);
    }
    return fonts;
}

}  // namespace tamsel::win32
