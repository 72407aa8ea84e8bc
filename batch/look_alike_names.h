#pragma once
// Header names that look like a column's name and are not: "級別" typed with a traditional
// input method, "Ｈ１" in full-width letters, "级别" followed by a full-width space. The
// blanks around a name are no part of it; the other two are asked about, never guessed.

#include <string>
#include <string_view>

namespace veltrane::batch {

// The UTF-8 name without the blanks around it: spaces, tabs and the ideographic space U+3000
// a Chinese input method types.
std::string_view withoutNameBlanks(std::string_view utf8);

// The name as it reads with full-width ASCII made ASCII and the traditional forms of the
// characters in the program's column names made simplified: "級別" is "级别", "Ｈ１" is "H1".
std::string lookAlikeFolded(std::string_view utf8);

}  // namespace veltrane::batch
