// Saves the window of "Veltrane程序1.1版本.exe" into a PNG file after the worked example has
// been typed and 计算 pressed, for the README; then, when asked, the menu of a right click on
// the photograph, and the summary box of a table run by Ctrl+B and the open dialog:
// and 计算书选项 of Ctrl+P, filled in for a dam with one value refused beside its field:
// veltrane_screenshot.exe WINDOW.png [MENU.png [SUMMARY.png TABLE [OPTIONS.png]]] (under Wine
// and Xvfb). The table's results and sheet are written beside it.
#include <windows.h>

#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/worked_example.h"
#include "tests/win32/window_probe.h"
#include "ui/sheet_options.h"
#include "ui/window_description.h"
#include "win32/com_apartment.h"
#include "win32/device_context.h"
#include "win32/gdi_objects.h"
#include "win32/sheet_options_dialog.h"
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

// A part of the screen as it shows now.
UniqueBitmap capture(const RECT& place) {
    const ScreenDc screen;
    const MemoryDc memory(screen.get());
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    UniqueBitmap picture(CreateCompatibleBitmap(screen.get(), width, height));
    const Selection selected(memory.get(), picture.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), place.left, place.top, SRCCOPY);
    return picture;
}

// The client area as it stands on the screen.
RECT clientOnScreen(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// The client area as the screen shows it.
UniqueBitmap capture(HWND window) { return capture(clientOnScreen(window)); }

RECT placeOnScreen(HWND window) {
    RECT place;
    GetWindowRect(window, &place);
    return place;
}

HWND waitForWindow(const wchar_t* windowClass, const wchar_t* caption) {
    HWND found = nullptr;
    veltrane::win32::testing::waitUntil([&] {
        found = FindWindowW(windowClass, caption);
        return found && IsWindowVisible(found);
    });
    return found;
}

// The menu of a right click on the photograph, with the window around it.
UniqueBitmap captureMenu(HWND form) {
    using namespace veltrane::win32::testing;
    SetForegroundWindow(form);
    const RECT photograph = placeOnScreen(controlOf(form, "Label3"));
    clickAt({photograph.left + 200, photograph.top + 60}, true);
    HWND menu = waitForWindow(L"#32768", nullptr);
    if (!menu) return nullptr;
    Sleep(1000);  // until the menu has painted
    RECT both;
    const RECT window = clientOnScreen(form);
    const RECT shown = placeOnScreen(menu);
    UnionRect(&both, &window, &shown);
    UniqueBitmap picture = capture(both);
    pressKey(VK_ESCAPE);
    waitUntil([menu] { return !IsWindowVisible(menu); });
    return picture;
}

// The dialog Ctrl+key brings up over the window, by its title; null, said on standard error,
// when none came.
HWND dialogOfShortcut(HWND form, WORD key, const wchar_t* title) {
    using namespace veltrane::win32::testing;
    SetForegroundWindow(form);
    SetFocus(controlOf(form, "Text1"));
    Sleep(1000);
    pressKey(key, {VK_CONTROL});
    HWND dialog = waitForWindow(L"#32770", title);
    if (!dialog) std::fprintf(stderr, "veltrane_screenshot: Ctrl+%c brought no %ls\n", char(key), title);
    return dialog;
}

// The summary box of the table run by Ctrl+B, the table named in the open dialog.
UniqueBitmap captureSummary(HWND form, const wchar_t* table) {
    using namespace veltrane::win32::testing;
    HWND dialog = dialogOfShortcut(form, 'B', L"选择要批量计算的表");
    if (!dialog) return nullptr;
    setText(fileNameBoxOf(dialog), table);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    HWND summary = waitForWindow(L"#32770", L"批量计算");
    if (!summary) {
        std::fputs("veltrane_screenshot: the table run showed no summary\n", stderr);
        return nullptr;
    }
    Sleep(1500);  // until the box has painted
    UniqueBitmap picture = capture(summary);
    PostMessageW(summary, WM_COMMAND, IDOK, 0);
    return picture;
}

// 计算书选项 of Ctrl+P, filled in for the worked example's dam with n typed with a decimal
// comma, as 确定 refuses it; then cancelled.
UniqueBitmap captureOptions(HWND form) {
    using namespace veltrane::win32::testing;
    namespace win32 = veltrane::win32;
    HWND dialog = dialogOfShortcut(form, 'P', L"计算书选项");
    if (!dialog) return nullptr;
    const std::pair<std::string_view, const wchar_t*> typed[] = {
        {"project", L"某水库大坝"},
        {"label", L"正常蓄水位"},
        {"grade", L"3"},
        {"operation", L"正常"},
        {"Gs", L"2.70"},
        {"n", L"0,38"},
        {"frostDepth", L"1.2"},
        {"foundationElevation", L"100.0"},
    };
    const auto fields = veltrane::ui::sheetOptionFields();
    for (const auto& [name, text] : typed)
        for (std::size_t row = 0; row < fields.size(); ++row)
            if (fields[row].remembered == name)
                setText(GetDlgItem(dialog, win32::kFirstBoxId + static_cast<int>(row)), text);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    Sleep(1500);                             // until the reason has painted
    UniqueBitmap picture = capture(dialog);  // without a window manager there is no frame to show
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    waitUntil([dialog] { return !IsWindow(dialog); });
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
    if (argc != 2 && argc != 3 && argc != 5 && argc != 6) {
        std::fputs("usage: veltrane_screenshot WINDOW.png [MENU.png [SUMMARY.png TABLE [OPTIONS.png]]]\n", stderr);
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

    std::vector<UniqueBitmap> pictures;
    pictures.push_back(capture(form));
    if (argc >= 3) pictures.push_back(captureMenu(form));
    if (argc >= 5) pictures.push_back(captureSummary(form, argv[4]));
    if (argc >= 6) pictures.push_back(captureOptions(form));
    Sleep(1000);
    PostMessageW(form, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The files in the order of the pictures; the table's name is no file to write.
    std::vector<const wchar_t*> files(argv + 1, argv + argc);
    if (files.size() >= 4) files.erase(files.begin() + 3);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (!pictures[i] || !savePng(pictures[i].get(), files[i])) {
            std::fprintf(stderr, "veltrane_screenshot: could not draw or write %ls\n", files[i]);
            return 1;
        }
    return 0;
}
