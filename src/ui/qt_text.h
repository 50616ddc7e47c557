#pragma once

#include <QString>

#include <string>

namespace tamsel {

// The app's UTF-8 text as Qt text.
inline QString qt_text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace tamsel
