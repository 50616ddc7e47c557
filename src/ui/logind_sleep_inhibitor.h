#pragma once

#include <QDBusUnixFileDescriptor>

#include "app/ports.h"

namespace tamsel {

// A logind "sleep" inhibitor lock in "block" mode on the system bus; where no bus or no logind
// answers, holding does nothing. The lock lasts while its file descriptor stays open.
class LogindSleepInhibitor : public SleepInhibitor {
public:
    void hold(const std::string& why) override;
    void release() override;

private:
    QDBusUnixFileDescriptor lock_;
};

}  // namespace tamsel
