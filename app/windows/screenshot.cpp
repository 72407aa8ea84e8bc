// Draws the window into a PNG file after the worked example has been typed and 计算 pressed,
// for the README: veltrane_screenshot.exe docs/screenshot-windows.png (under Wine and Xvfb).
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>
#include <string_view>
#include <utility>

#include "app/windows/resource_ids.h"
#include "ui/window_description.h"
#include "win32/form1.h"
#include "win32/gdi_objects.h"
#include "win32/wide_text.h"
#include "worked_example.h"

namespace {

using Microsoft::WRL::ComPtr;
using veltrane::win32::UniqueBitmap;


HWND controlOf(HWND form, std::string_view name) {
    return GetDlgItem(GetDlgItem(form, veltrane::ui::findControl("Picture1")->number),
                      veltrane::ui::findControl(name)->number);
}

void letItSettle() {
    const DWORD until = GetTickCount() + 1500;
    MSG message;
    while (GetTickCount() < until) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(20);
    }
}

// The client area as the screen shows it.
UniqueBitmap capture(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    UniqueBitmap picture(CreateCompatibleBitmap(screen, client.right, client.bottom));
    HGDIOBJ previous = SelectObject(memory, picture.get());
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

bool savePng(HBITMAP picture, const wchar_t* path) {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmap> bitmap;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    UINT width = 0, height = 0;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
           SUCCEEDED(factory->CreateBitmapFromHBITMAP(picture, nullptr, WICBitmapIgnoreAlpha, &bitmap)) &&
           SUCCEEDED(bitmap->GetSize(&width, &height)) && SUCCEEDED(factory->CreateStream(&stream)) &&
           SUCCEEDED(stream->InitializeFromFilename(path, GENERIC_WRITE)) &&
           SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
           SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
           SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
           SUCCEEDED(frame->SetSize(width, height)) && SUCCEEDED(frame->SetPixelFormat(&format)) &&
           SUCCEEDED(frame->WriteSource(bitmap.Get(), nullptr)) && SUCCEEDED(frame->Commit()) &&
           SUCCEEDED(encoder->Commit());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: veltrane_screenshot FILE.png\n", stderr);
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    veltrane::win32::Form1 form(GetModuleHandleW(nullptr), VELTRANE_PHOTOGRAPH);
    form.show(SW_SHOWNORMAL);
    for (const auto& [box, text] : veltrane::testing::kWorkedExample)
        SetWindowTextW(controlOf(form.window(), box), veltrane::win32::widen(text).c_str());
    SendMessageW(controlOf(form.window(), "Command1"), BM_CLICK, 0, 0);
    SetFocus(controlOf(form.window(), "Picture1"));
    letItSettle();

    const UniqueBitmap picture = capture(form.window());
    if (!savePng(picture.get(), argv[1])) {
        std::fputs("veltrane_screenshot: could not write the PNG file\n", stderr);
        return 1;
    }
    return 0;
}
