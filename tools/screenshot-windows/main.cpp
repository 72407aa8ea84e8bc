// Saves the window of "Veltrane程序1.1版本.exe" into a PNG file after the worked example has
// been typed and 计算 pressed, for the README:
// veltrane_screenshot.exe docs/screenshot-windows.png (under Wine and Xvfb).
#include <windows.h>

#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/worked_example.h"
#include "ui/window_description.h"
#include "win32/com_apartment.h"
#include "win32/device_context.h"
#include "win32/gdi_objects.h"
#include "win32/wide_text.h"

namespace {

using Microsoft::WRL::ComPtr;
using veltrane::win32::ComApartment;
using veltrane::win32::MemoryDc;
using veltrane::win32::ScreenDc;
using veltrane::win32::Selection;
using veltrane::win32::UniqueBitmap;

HWND controlOf(HWND form, std::string_view name) {
    return GetDlgItem(GetDlgItem(form, veltrane::ui::findControl("Picture1")->number),
                      veltrane::ui::findControl(name)->number);
}

// The program beside this one, started as a user starts it; its window once it is shown.
HWND startProgram(PROCESS_INFORMATION& process) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path);
    program.replace(program.find_last_of(L'\\') + 1, std::wstring::npos, L"Veltrane程序1.1版本.exe");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    const std::wstring caption = veltrane::win32::widen(veltrane::ui::form1Window().caption);
    for (int tries = 0; tries < 300; ++tries) {
        if (HWND window = FindWindowW(nullptr, caption.c_str()); window && IsWindowVisible(window)) return window;
        Sleep(100);
    }
    return nullptr;
}

// The client area as the screen shows it.
UniqueBitmap capture(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const ScreenDc screen;
    const MemoryDc memory(screen.get());
    UniqueBitmap picture(CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
    const Selection selected(memory.get(), picture.get());
    BitBlt(memory.get(), 0, 0, client.right, client.bottom, screen.get(), origin.x, origin.y, SRCCOPY);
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
    return SUCCEEDED(
               CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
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
    const ComApartment apartment;
    PROCESS_INFORMATION process{};
    const HWND form = startProgram(process);
    if (!form) {
        std::fputs("veltrane_screenshot: the program's window never appeared\n", stderr);
        return 1;
    }
    for (const auto& [box, text] : veltrane::testing::kWorkedExample)
        SendMessageW(controlOf(form, veltrane::ui::boxName(box)), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(veltrane::win32::widen(text).c_str()));
    SendMessageW(controlOf(form, "Command1"), BM_CLICK, 0, 0);
    Sleep(1500);  // until the window has painted what the click wrote

    const UniqueBitmap picture = capture(form);
    PostMessageW(form, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!savePng(picture.get(), argv[1])) {
        std::fputs("veltrane_screenshot: could not write the PNG file\n", stderr);
        return 1;
    }
    return 0;
}
