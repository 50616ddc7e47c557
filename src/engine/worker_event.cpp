/*
 * Names each event kind by the payload variant's index.
 */
#include "engine/worker_event.h"

namespace tamsel {

std::string_view event_kind(const EventPayload& payload) {
    static constexpr std::string_view KINDS[] = {"log", "phase", "progress", "stats", "file_bytes", "finished"};
    // This keeps the list as long as the variant; the names must also follow the variant's order.
    static_assert(std::size(KINDS) == std::variant_size_v<EventPayload>);
    return KINDS[payload.index()];
}

}  // namespace tamsel
