// Start-up on Windows: the command line is ignored; the window is the whole program.
#include <windows.h>

#include "app/windows/resource_ids.h"
#include "win32/application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    return veltrane::win32::runApplication(instance, showCommand,
                                           {VELTRANE_PHOTOGRAPH, VELTRANE_ICON_GROUP, VELTRANE_SHEET_OPTIONS});
}
