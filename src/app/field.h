#pragma once

#include <functional>
#include <array>
#include <cstddef>
#include <map>
#include <utility>

namespace tamsel {

// An observable form value. The window binds widgets to it in both directions;
// listeners hear only real changes, so a widget echoing a value back ends there.
template <class T>
class Field {
public:
    using Listener = std::function<void(const T&)>;

    Field() = default;
    explicit Field(T initial) : value_(std::move(initial)) {}
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const T& get() const { return value_; }

    void set(T value) {
        if (value == value_) return;
        value_ = std::move(value);
        const auto listeners = listeners_;  // a listener may unsubscribe while being told
        for (const auto& [id, listener] : listeners) listener(value_);
    }

    int subscribe(Listener listener) {
        listeners_.emplace(++last_id_, std::move(listener));
        return last_id_;
    }
    void unsubscribe(int id) { listeners_.erase(id); }

private:
    T value_{};
    std::map<int, Listener> listeners_;
    int last_id_ = 0;
};

namespace field_detail {
template <class T, std::size_t N, std::size_t... I>
std::array<Field<T>, N> fields_from(const std::array<T, N>& initial, std::index_sequence<I...>) {
    return {Field<T>{initial[I]}...};
}
}  // namespace field_detail

// A row of fields holding the given initial values.
template <class T, std::size_t N>
std::array<Field<T>, N> fields_from(const std::array<T, N>& initial) {
    return field_detail::fields_from(initial, std::make_index_sequence<N>{});
}

}  // namespace tamsel
