#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tamsel::win32 {

// One program per user and settings file: a named mutex says whether one runs, and a hidden
// message window of the running one takes each later launch's arguments by WM_COPYDATA.
class InstanceGuard {
public:
    explicit InstanceGuard(const std::filesystem::path& config_path);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    // True when a running instance took the arguments, so this launch ends.
    bool hand_over(const std::vector<std::string>& args) const;

    // Becomes the running instance: each later launch's arguments go to `on_launch`.
    void listen(std::function<void(const std::vector<std::string>&)> on_launch);

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    std::wstring name_;
    HANDLE mutex_ = nullptr;
    bool another_runs_ = false;
    HWND window_ = nullptr;
    std::function<void(const std::vector<std::string>&)> on_launch_;
};

}  // namespace tamsel::win32
