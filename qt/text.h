#pragma once
// The window description and the runtime speak UTF-8; Qt speaks QString.

#include <QString>
#include <string_view>

namespace veltrane::qt {

inline QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace veltrane::qt
