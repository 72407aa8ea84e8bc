#pragma once
// Emscripten's C++ library (libc++ 13) converts only integers with std::to_chars and
// std::from_chars. The page's build puts this header in front of every file of ours, so that
// the runtime, the core and the sheet compile unchanged, and gives the Double overloads the
// meaning they have in the native builds: the shortest text that reads back as the same
// Double, printf's texts where a precision is given, and a correctly rounded reading that
// reports a Double's overflow and an underflow to zero as out of range.

#include <charconv>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

to_chars_result to_chars(char* first, char* last, double value);
to_chars_result to_chars(char* first, char* last, double value, chars_format format);
to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision);
from_chars_result from_chars(const char* first, const char* last, double& value,
                             chars_format format = chars_format::general);

}  // namespace std
#endif
