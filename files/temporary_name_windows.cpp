// Windows: Ctrl+C, Ctrl+Break and a closing console remove the temporary files first.

#include <windows.h>

#include "files/temporary_name_native.h"

namespace veltrane::files {
namespace {

void (*removeBeforeStopping)() = nullptr;

BOOL WINAPI onConsoleEvent(DWORD) {
    removeBeforeStopping();
    return FALSE;  // then the usual handling, which ends the process
}

}  // namespace

void removeFile(const NativeChar* name) { DeleteFileW(name); }

void onStop(void (*removeAll)()) {
    removeBeforeStopping = removeAll;
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

}  // namespace veltrane::files
