#include "win32/application.h"

#include <commctrl.h>

#include "win32/com_apartment.h"
#include "win32/form1.h"

namespace veltrane::win32 {

int runApplication(HINSTANCE instance, int showCommand, const Form1Resources& resources) {
    const ComApartment apartment;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    Form1 form(instance, resources);
    form.show(showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form.handleKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace veltrane::win32
