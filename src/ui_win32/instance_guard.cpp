/*
 * Detects a running instance through a named mutex derived from the settings path, and passes a
 * later launch's arguments to it over WM_COPYDATA. The constructor only opens and tests the mutex;
 * hand_over looks for the running instance's message-only window, titled with the same name, and
 * sends it the encoded arguments; listen creates that window in the instance that keeps running.
 * The mutex handle stays open for the guard's lifetime, so later launches see it.
 */
#include "ui_win32/instance_guard.h"

#include "app/single_instance.h"
#include "ui_win32/utf16.h"
#include "ui_win32/window_class.h"

namespace tamsel::win32 {
namespace {

constexpr const wchar_t* INSTANCE_CLASS = L"TamselBackupInstance";
constexpr ULONG_PTR HANDOVER_KIND = 0x54414D53;  // marks our own WM_COPYDATA among any others
constexpr int FIND_ATTEMPTS = 50;                // the running one may still be starting: up to 5 s
constexpr DWORD FIND_PAUSE_MS = 100;

}  // namespace

InstanceGuard::InstanceGuard(const std::filesystem::path& config_path)
    : name_(utf16(windows_instance_mutex(settings_path_hash(config_path)))) {
    mutex_ = CreateMutexW(nullptr, FALSE, name_.c_str());
    // CreateMutexW returns a handle even when the mutex already exists; only the last error tells
    // the two cases apart.
    another_runs_ = mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
}

InstanceGuard::~InstanceGuard() {
    if (window_ != nullptr) DestroyWindow(window_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
}

bool InstanceGuard::hand_over(const std::vector<std::string>& args) const {
    if (!another_runs_) return false;
    const std::string message = handover_message(args);
    for (int attempt = 0; attempt < FIND_ATTEMPTS; ++attempt) {
        // Looks the window up by class and by title, the mutex name, so only an instance using the
        // same settings path matches.
        const HWND running = FindWindowExW(HWND_MESSAGE, nullptr, INSTANCE_CLASS, name_.c_str());
        if (running != nullptr) {
            COPYDATASTRUCT data{HANDOVER_KIND, static_cast<DWORD>(message.size()), const_cast<char*>(message.data())};
            DWORD_PTR answer = 0;
            // Waits at most 5 s and gives up at once on a hung window; success needs both a
            // delivered message and a TRUE reply.
            if (SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000,
                                    &answer) != 0 &&
                answer == TRUE) {
                return true;
            }
        }
        // Retries until the other instance has created its window, up to 50 attempts 100 ms apart.
        Sleep(FIND_PAUSE_MS);
    }
    // The other one never answered (hung or ending): this launch runs on its own.
    return false;
}

void InstanceGuard::listen(std::function<void(const std::vector<std::string>&)> on_launch) {
    on_launch_ = std::move(on_launch);
    register_window_class(INSTANCE_CLASS, window_proc);
    // Passes this guard as the creation parameter, from which window_proc gets it through
    // window_object.
    window_ = CreateWindowExW(0, INSTANCE_CLASS, name_.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), this);
}

LRESULT CALLBACK InstanceGuard::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = window_object<InstanceGuard>(window, message, lparam);
    // Only WM_COPYDATA is handled here, and only once the window is tied to a guard.
    if (message != WM_COPYDATA || self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    // Copy data with another tag is refused with FALSE, which hand_over counts as no answer.
    if (data->dwData != HANDOVER_KIND) return FALSE;
    // The cbData bytes are copied out, since lpData is only valid while this message is handled.
    const std::string text(static_cast<const char*>(data->lpData), data->cbData);
    self->on_launch_(read_handover(text));
    return TRUE;
}

}  // namespace tamsel::win32
