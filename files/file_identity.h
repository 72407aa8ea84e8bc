#pragma once
// Whether two names lead to one file: by the file itself (device and inode; on Windows the
// volume and the file's index), not by spelling, so that "x.html", "./x.html", a symbolic
// link and a hard link to it are one file. A file not yet there is the same as another when
// both would be made under one name in one folder. Implemented beside each platform's
// OutputFile, which resolves a target the same way.

#include <string>

namespace veltrane::files {

bool sameFile(const std::string& oneUtf8, const std::string& otherUtf8);

enum class StandardStream { input, output };
// True when nameUtf8 is another name of this program's own standard input or output
// (/dev/stdout, or the file the shell sent it to or read it from).
bool namesStandardStream(const std::string& nameUtf8, StandardStream stream);

}  // namespace veltrane::files
