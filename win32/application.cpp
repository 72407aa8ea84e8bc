#include "win32/application.h"

#include <commctrl.h>

#include <memory>

#include "win32/com_apartment.h"
#include "win32/form1.h"

namespace veltrane::win32 {

namespace {

std::unique_ptr<Form1> createForm1(HINSTANCE instance, const Form1Resources& resources, StartFailure& failure) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    if (!InitCommonControlsEx(&controls)) {
        failure = failedTo(L"初始化系统控件");
        return nullptr;
    }
    return Form1::create(instance, resources, failure);
}

}  // namespace

int runApplication(HINSTANCE instance, int showCommand, const Form1Resources& resources) {
    const ComApartment apartment;
    StartFailure failure;
    const std::unique_ptr<Form1> form = createForm1(instance, resources, failure);
    if (!form) {
        showStartFailure(failure);
        return kStartFailedStatus;
    }
    form->show(showCommand);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (form->handleKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace veltrane::win32
