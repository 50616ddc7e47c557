/*
 * Turns the command line into LayerOptions, throwing std::invalid_argument with a readable message
 * at the first fault. ArgumentReader walks the words once: next returns a switch name, holding any
 * "=value" split off a "--" switch, and value_of then hands out that held value or else takes the
 * following word. parse_layer_options dispatches on each name; words that do not start with "-"
 * are gathered as the two folders. Cross-checks that need every switch seen, such as the folder
 * count and --chmod-errno needing --fat, run only after the loop, so switch order never matters.
 */
#include "layer_options.h"

#include <cerrno>
#include <charconv>
#include <map>
#include <utility>

namespace tamsel::fuse_layer {

namespace {

// from_chars reads only unsigned digits, so a sign, a trailing "12x" (at stops before the end), an
// empty text or a value past 64 bits (result_out_of_range) all throw, each naming the switch.
std::uint64_t number_of(const std::string& name, const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc{} || at != end) {
        throw std::invalid_argument(name + " needs a whole number of zero or more, not \"" + text + "\"");
    }
    return value;
}

// Only these three names are accepted; anything else, lower-case spellings included, is refused
// rather than guessed.
int errno_named(const std::string& text) {
    static const std::map<std::string, int> NAMES = {{"EPERM", EPERM}, {"ENOSYS", ENOSYS}, {"ENOTSUP", ENOTSUP}};
    const auto found = NAMES.find(text);
    if (found == NAMES.end()) {
        throw std::invalid_argument("--chmod-errno takes EPERM, ENOSYS or ENOTSUP, not \"" + text + "\"");
    }
    return found->second;
}

// Splits "--name=value" and takes "--name value" from the next argument.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}
    bool more() const { return at_ < args_.size(); }
    // Only words starting with "--" are split, at their first '=': "--delay-us=5" yields
    // "--delay-us" with "5" held; "-o=x" and a folder path containing '=' stay whole.
    std::string next() {
        std::string arg = args_[at_++];
        const auto equals = arg.find('=');
        if (arg.starts_with("--") && equals != std::string::npos) {
            pending_value_ = arg.substr(equals + 1);
            arg.resize(equals);
        }
        return arg;
    }
    std::string value_of(const std::string& name) {
        // A held "=value" is used once and cleared, so it cannot leak into the next switch.
        if (pending_value_) return std::exchange(pending_value_, std::nullopt).value();
        if (!more()) throw std::invalid_argument(name + " needs a value");
        // The next word is taken even if it starts with "-", so "--counters -d" names a file
        // called "-d".
        return args_[at_++];
    }
    void expect_no_value(const std::string& name) {
        // A held value left unconsumed would be taken by a later value_of, so value-less switches
        // must refuse it here: "--fat=1" throws.
        if (pending_value_) throw std::invalid_argument(name + " takes no value");
    }

private:
    // A reference, so the vector given to the constructor must outlive the reader.
    const std::vector<std::string>& args_;
    size_t at_ = 0;
    std::optional<std::string> pending_value_;
};

}  // namespace

LayerOptions parse_layer_options(const std::vector<std::string>& args) {
    LayerOptions options;
    std::optional<int> chmod_errno;
    std::vector<std::string> folders;
    ArgumentReader reader(args);
    while (reader.more()) {
        const std::string arg = reader.next();
        if (arg == "--fat") {
            reader.expect_no_value(arg);
            options.fat = true;
        } else if (arg == "--chmod-errno") {
            chmod_errno = errno_named(reader.value_of(arg));
        } else if (arg == "--delay-us") {
            const std::uint64_t delay = number_of(arg, reader.value_of(arg));
            // Checked on the 64-bit value before narrowing, so the cast below always fits in
            // unsigned.
            if (delay > 10'000'000) throw std::invalid_argument("--delay-us is at most 10000000 (ten seconds)");
            options.delay_us = static_cast<unsigned>(delay);
        } else if (arg == "--free-bytes") {
            options.free_bytes = number_of(arg, reader.value_of(arg));
        } else if (arg == "--counters") {
            options.counters_file = reader.value_of(arg);
        } else if (arg == "-d") {
            options.fuse_args.push_back(arg);
        } else if (arg == "-o") {
            // "-o" never carries "=value" here, so its options always come from the next word and
            // are passed on as a pair.
            options.fuse_args.insert(options.fuse_args.end(), {arg, reader.value_of(arg)});
        } else if (arg.starts_with("-")) {
            throw std::invalid_argument("unknown switch " + arg);
        } else {
            folders.push_back(arg);
        }
    }
    // Both missing and extra folders throw, for example a third stray word.
    if (folders.size() != 2) throw std::invalid_argument("give the backing folder and the mount point");
    if (chmod_errno && !options.fat) throw std::invalid_argument("--chmod-errno goes with --fat");
    options.backing = folders[0];
    options.mountpoint = folders[1];
    // EPERM is the answer to chmod and chown in FAT mode when --chmod-errno is not given.
    options.chmod_errno = chmod_errno.value_or(EPERM);
    return options;
}

}  // namespace tamsel::fuse_layer
