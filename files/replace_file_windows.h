#pragma once
// The call that puts a finished result in place of an existing file on Windows. ReplaceFile
// keeps the file's attributes and access rights, but it can fail half way, with the old file
// already gone or moved aside; output_file_windows.cpp then places the result by a plain move,
// or keeps it under its temporary name, and never deletes it. A test hands in a call that
// fails so, as a full disk, a virus scanner or a network share can make the system's fail.

#include <windows.h>

namespace veltrane::files {

using ReplaceFileCall = BOOL(WINAPI*)(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                                      LPVOID exclude, LPVOID reserved);

// The call every OutputFile uses from now on (at first the system's ReplaceFileW); returns
// the one used before.
ReplaceFileCall useReplaceFile(ReplaceFileCall call);

}  // namespace veltrane::files
