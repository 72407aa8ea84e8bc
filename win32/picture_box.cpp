#include "win32/picture_box.h"

#include "win32/device_context.h"
#include "win32/owned_window.h"
#include "win32/window_classes.h"

namespace veltrane::win32 {
namespace {

HBITMAP pictureOf(HWND pictureBox) { return reinterpret_cast<HBITMAP>(GetWindowLongPtrW(pictureBox, GWLP_USERDATA)); }

SIZE sizeOf(HBITMAP picture) {
    BITMAP bitmap{};
    if (picture) GetObjectW(picture, sizeof bitmap, &bitmap);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

// Only where the picture does not reach, so the photograph does not flicker on a resize.
void eraseAroundPicture(HWND pictureBox, HDC dc) {
    RECT client;
    GetClientRect(pictureBox, &client);
    const SIZE picture = sizeOf(pictureOf(pictureBox));
    const int saved = SaveDC(dc);
    ExcludeClipRect(dc, 0, 0, picture.cx, picture.cy);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(dc, saved);
}

void paintPicture(HWND pictureBox) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(pictureBox, &paint);
    if (HBITMAP picture = pictureOf(pictureBox)) {
        const SIZE size = sizeOf(picture);
        const MemoryDc source(dc);
        const Selection selected(source.get(), picture);
        BitBlt(dc, 0, 0, size.cx, size.cy, source.get(), 0, 0, SRCCOPY);
    }
    EndPaint(pictureBox, &paint);
}

LRESULT CALLBACK pictureBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        eraseAroundPicture(window, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT:
        paintPicture(window);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        return 0;
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
        return SendMessageW(GetParent(window), message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

bool registerPictureBoxClass(HINSTANCE instance) {
    const WNDCLASSEXW windowClass = plainWindowClass(instance, kPictureBoxClass, pictureBoxProcedure);
    return windowClass.hCursor && registerWindowClass(windowClass);
}

void showPicture(HWND pictureBox, HBITMAP picture) {
    SetWindowLongPtrW(pictureBox, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(picture));
    InvalidateRect(pictureBox, nullptr, TRUE);
}

}  // namespace veltrane::win32
