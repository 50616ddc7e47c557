/*
 * Provides a LoginStart that reports itself unavailable, reads as no entry and ignores every set
 * call.
 */
#include "settings/login_start.h"

namespace tamsel {

namespace {

class NullLoginStart final : public LoginStart {
public:
    bool available() const override { return false; }
    std::pair<bool, std::string> read() const override { return {false, ""}; }
    void set(bool) override {}
};

}  // namespace

std::unique_ptr<LoginStart> make_null_login_start() { return std::make_unique<NullLoginStart>(); }

}  // namespace tamsel
