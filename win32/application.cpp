#include "win32/application.h"

#include <commctrl.h>
#include <objbase.h>

#include "win32/form1.h"

namespace veltrane::win32 {

int runApplication(HINSTANCE instance, int showCommand, int photographResource) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int status = 0;
    {
        Form1 form(instance, photographResource);
        form.show(showCommand);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (form.handleKey(message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        status = static_cast<int>(message.wParam);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}

}  // namespace veltrane::win32
