#pragma once

#include <QLocalServer>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tamsel {

// One program per user and settings file, over a local socket named from both.
class InstanceGuard {
public:
    explicit InstanceGuard(const std::filesystem::path& config_path);

    // True when a running instance took the arguments, so this launch ends.
    bool hand_over(const std::vector<std::string>& args) const;

    // Becomes the running instance: a socket left by a crashed one is removed first, and each
    // later launch's arguments go to `on_launch`.
    void listen(std::function<void(const std::vector<std::string>&)> on_launch);

private:
    QString name_;
    QLocalServer server_;
};

}  // namespace tamsel
