/*
 * Connects controls to the app's fields: each binding shows the field's value now and after every
 * change, and the two-way bindings also write the user's input back through the host's command
 * notifications. Listeners keep only the window handle and skip updates once IsWindow reports the
 * control gone. The command handlers capture the field by reference.
 */
#include "ui_win32/field_binding.h"

#include <commctrl.h>

#include <charconv>
#include <optional>
#include <string>

#include "ui_win32/utf16.h"

namespace tamsel::win32 {
namespace {

// Runs `show` now and on every later change of the field, while the control lives.
template <class T, class Show>
void follow(Field<T>& field, HWND control, Show show) {
    // Shows the current value at once, so the control starts in step with the field before any
    // change.
    show(control, field.get());
    field.subscribe([control, show](const T& value) {
        // The listener can outlive the control; a destroyed handle is skipped instead of being
        // sent messages.
        if (IsWindow(control)) show(control, value);
    });
}

void set_checked(HWND button, bool on) { SendMessageW(button, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

std::optional<int> whole_number_in(const std::string& text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects a failed parse, trailing text and out-of-range values: with low 1 and high 99, "12"
    // gives 12, while "12a", "" and "100" give nothing.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

void show_number(HWND entry, int value) {
    // Compares first, so a number the entry already shows is not written again and the caret stays
    // put.
    if (window_text(entry) != std::to_string(value)) set_window_text(entry, std::to_string(value));
}

}  // namespace

void bind_edit(ControlHost& host, HWND edit, Field<std::string>& field) {
    follow(field, edit, [](HWND e, const std::string& value) {
        // The user's own typing comes back here; setting it again would move the caret.
        if (window_text(e) != value) set_window_text(e, value);
    });
    host.on_command(edit, [edit, &field](WORD code) {
        // An edit control also sends EN_CHANGE when its text is set from the field, so every
        // change of the text, typed or set, goes back to the field.
        if (code == EN_CHANGE) field.set(window_text(edit));
    });
}

void bind_check_box(ControlHost& host, HWND box, Field<bool>& field) {
    follow(field, box, set_checked);
    host.on_command(box, [box, &field](WORD code) {
        // Reads the box's state as it stands when the click is reported, rather than flipping the
        // field.
        if (code == BN_CLICKED) field.set(SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED);
    });
}

void bind_number_entry(ControlHost& host, HWND entry, Field<int>& field, int low, int high) {
    follow(field, entry, show_number);
    host.on_command(entry, [entry, &field, low, high](WORD code) {
        if (code == EN_CHANGE) {
            // Partial or out-of-range input such as "-" or "" leaves the field untouched while the
            // user is still typing.
            if (const std::optional<int> value = whole_number_in(window_text(entry), low, high)) field.set(*value);
        } else if (code == EN_KILLFOCUS) {
            // Leaving the entry replaces any text that was never accepted with the field's current
            // number.
            show_number(entry, field.get());
        }
    });
}

void bind_radio_group(ControlHost& host, const std::vector<std::pair<HWND, std::string>>& choices,
                      Field<std::string>& field) {
    for (const auto& [button, value] : choices) {
        // Each button checks itself only when the field equals its own value, so a value with no
        // button leaves every button unchecked.
        follow(field, button, [choice = value](HWND b, const std::string& current) { set_checked(b, current == choice); });
        host.on_command(button, [&field, choice = value](WORD code) {
            // The value is copied into each handler, because the loop's binding refers into the
            // caller's vector.
            if (code == BN_CLICKED) field.set(choice);
        });
    }
}

void bind_label(HWND label, Field<std::string>& field) {
    follow(field, label, [](HWND l, const std::string& value) {
        set_window_text(l, value);
        // Posted, not sent, so the relayout runs after this change has returned.
        PostMessageW(GetParent(l), WM_TAMSEL_RELAYOUT, 0, 0);
    });
}

void bind_progress(HWND bar, Field<int>& field) {
    follow(field, bar, [](HWND b, int value) { SendMessageW(b, PBM_SETPOS, static_cast<WPARAM>(value), 0); });
}

void bind_enabled(HWND control, Field<bool>& field) {
    follow(field, control, [](HWND c, bool on) { EnableWindow(c, on ? TRUE : FALSE); });
}

}  // namespace tamsel::win32
