#include "win32/form1.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "ui/calculate_command.h"
#include "ui/window_commands.h"
#include "win32/accessible_name.h"
#include "win32/dpi.h"
#include "win32/error_box.h"
#include "win32/picture_box.h"
#include "win32/wide_text.h"
#include "win32/window_classes.h"
#include "win32/window_fonts.h"

namespace veltrane::win32 {
namespace {

using ui::ControlDescription;
using ui::ControlKind;

constexpr DWORD kForm1Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

struct NativeControl {
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
};

NativeControl nativeControlFor(const ControlDescription& control) {
    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    switch (control.kind) {
    case ControlKind::PictureBox:
        return {kPictureBoxClass, child | WS_TABSTOP | WS_CLIPCHILDREN, WS_EX_CLIENTEDGE};
    case ControlKind::TextBox:
        return {kTextBoxClass, child | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::CommandButton:
        return {kCommandButtonClass, child | WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::Label:
        return {kLabelClass, child | (control.alignment == ui::Alignment::Centre ? SS_CENTER : SS_LEFT), 0};
    case ControlKind::Window:
        break;
    }
    return {kForm1Class, kForm1Style, 0};
}

const ControlDescription& descriptionOf(HWND control) {
    return ui::form1Description()[static_cast<std::size_t>(GetDlgCtrlID(control))];
}

bool takesFocus(const ControlDescription& control) {
    return control.tabIndex >= 0 && control.kind != ControlKind::Label;
}

COLORREF colourOf(ui::OleColor colour) {
    return ui::isSystemColour(colour) ? GetSysColor(ui::systemColourIndex(colour)) : static_cast<COLORREF>(colour);
}

// The whole window, frame included, around the described client area.
SIZE form1SizeAt(int dpi) {
    const ControlDescription& form = ui::form1Window();
    return windowSizeForClient({pixelsAt(form.width, dpi), pixelsAt(form.height, dpi)}, kForm1Style, 0, dpi);
}

std::optional<StartFailure> registerForm1Class(HINSTANCE instance, WNDPROC procedure, int iconGroup) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The description gives Form1 no icon of its own: it shows the program's icon.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(iconGroup));
    if (!windowClass.hIcon) return failedTo(L"载入程序图标");
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(iconGroup), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), 0));
    if (!windowClass.hIconSm) return failedTo(L"载入程序的小图标");
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    if (!windowClass.hCursor) return failedTo(L"载入鼠标指针");
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kForm1Class;
    if (!registerWindowClass(windowClass)) return failedTo(L"注册窗口类 " + std::wstring(kForm1Class));
    return std::nullopt;
}

// Ids of the commands in the menus: above the controls' numbers, a multiple of 16 as the
// system menu wants, below the system's own commands.
constexpr UINT kFirstCommandId = 0x100;
constexpr UINT commandId(std::size_t index) { return kFirstCommandId + 0x10 * static_cast<UINT>(index); }

bool pressed(int key) { return GetKeyState(key) < 0; }

std::wstring menuCaption(const ui::WindowCommandDescription& command) {
    std::wstring caption = widen(command.caption);
    if (command.ctrlKey) caption += std::wstring(L"\tCtrl+") + static_cast<wchar_t>(command.ctrlKey);
    return caption;
}

void appendCommands(HMENU menu) {
    for (std::size_t i = 0; i < ui::kWindowCommands.size(); ++i)
        AppendMenuW(menu, MF_STRING, commandId(i), menuCaption(ui::kWindowCommands[i]).c_str());
}

}  // namespace

std::unique_ptr<Form1> Form1::create(HINSTANCE instance, const Form1Resources& resources, StartFailure& failure) {
    std::unique_ptr<Form1> form(new Form1);
    if (std::optional<StartFailure> failed = form->build(instance, resources)) {
        failure = std::move(*failed);
        return nullptr;
    }
    return form;
}

std::optional<StartFailure> Form1::build(HINSTANCE instance, const Form1Resources& resources) {
    std::optional<Photograph> photograph = Photograph::fromResource(instance, resources.photograph);
    if (!photograph) return failedTo(L"载入坝的照片");
    photograph_ = std::move(*photograph);
    if (!FindResourceW(instance, MAKEINTRESOURCEW(resources.sheetOptions), RT_DIALOG))
        return failedTo(L"载入对话框“计算书选项”");
    sheetOptionsTemplate_ = resources.sheetOptions;
    if (std::optional<StartFailure> failed =
            registerForm1Class(instance, ownedWindowProcedure<Form1>, resources.iconGroup))
        return failed;
    if (!registerPictureBoxClass(instance)) return failedTo(L"注册窗口类 " + std::wstring(kPictureBoxClass));
    const int dpi = dpiOfWindow(nullptr);
    const SIZE size = form1SizeAt(dpi);
    if (!CreateWindowExW(0, kForm1Class, widen(ui::form1Window().caption).c_str(), kForm1Style, CW_USEDEFAULT,
                         CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, instance, this))
        return failedTo(L"创建窗口 Form1");
    textBoxes_.showErrorsOver(window());
    if (std::optional<StartFailure> failed = createControls(instance)) return failed;
    addCommandsToSystemMenu();
    addPhotographTip(instance);
    DragAcceptFiles(window(), TRUE);

    // The window may open on a monitor of another resolution than the one first asked.
    const int windowDpi = dpiOfWindow(window());
    if (windowDpi != dpi) {
        const SIZE resized = form1SizeAt(windowDpi);
        SetWindowPos(window(), nullptr, 0, 0, resized.cx, resized.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    layOut(windowDpi);
    return std::nullopt;
}

Form1::~Form1() {
    if (IsWindow(window())) DestroyWindow(window());
}

std::optional<StartFailure> Form1::createControls(HINSTANCE instance) {
    for (const ControlDescription& control : ui::form1Description().subspan(1)) {
        const NativeControl native = nativeControlFor(control);
        HWND handle = CreateWindowExW(native.exStyle, native.windowClass, widen(control.caption).c_str(), native.style,
                                      0, 0, 0, 0, handles_[static_cast<std::size_t>(control.parent)],
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.number)), instance, nullptr);
        if (!handle) return failedTo(L"创建控件 " + widen(control.name));
        handles_[static_cast<std::size_t>(control.number)] = handle;
        if (control.kind == ControlKind::TextBox) {
            SendMessageW(handle, EM_SETLIMITTEXT, 0, 0);  // 0: as long as the control can hold
            const ui::Box box = ui::boxOf(control).value();
            textBoxes_.attach(box, handle);
            // A screen reader announces the box by the label beside it.
            nameForScreenReaders(handle, widen(ui::labelOf(box).caption));
        }
    }
    // Where a box gives no name of its own, the system names it by the static text just before
    // it in z-order, and the labels were created after the boxes: put each label there, so
    // that guess agrees with the name the box gives itself. Nothing overlaps, so nothing
    // on screen changes, and Tab follows the tab indexes, not z-order.
    for (const ControlDescription& control : ui::form1Description())
        if (const std::optional<ui::Box> box = ui::boxOf(control))
            SetWindowPos(handles_[static_cast<std::size_t>(control.number)],
                         handles_[static_cast<std::size_t>(ui::labelOf(*box).number)], 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::vector<const ControlDescription*> focusable;
    for (const ControlDescription& control : ui::form1Description())
        if (takesFocus(control)) focusable.push_back(&control);
    std::sort(focusable.begin(), focusable.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
    for (const ControlDescription* control : focusable)
        tabOrder_.push_back(handles_[static_cast<std::size_t>(control->number)]);
    focus_ = tabOrder_.front();
    return std::nullopt;
}

void Form1::layOut(int dpi) {
    UniqueFont windowFont = createWindowFont(dpi);
    std::vector<UniqueFont> ownFonts;
    for (const ControlDescription& control : ui::form1Description().subspan(1)) {
        HWND handle = handles_[static_cast<std::size_t>(control.number)];
        SetWindowPos(handle, nullptr, pixelsAt(control.left, dpi), pixelsAt(control.top, dpi),
                     pixelsAt(control.width, dpi), pixelsAt(control.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        HFONT font = windowFont.get();
        if (control.ownFont) {
            ownFonts.push_back(createDescribedFont(*control.ownFont, dpi));
            font = ownFonts.back().get();
        }
        SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    // The tip in the window's font: the system's own may have no Chinese.
    if (photographTip_) SendMessageW(photographTip_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont.get()), FALSE);
    UniqueBitmap picture = photograph_.renderAt(dpi);
    showPicture(handleOf("Picture1"), picture.get());
    // The controls have let go of the old fonts and picture: they may go now.
    windowFont_ = std::move(windowFont);
    ownFonts_ = std::move(ownFonts);
    picture_ = std::move(picture);
}

void Form1::show(int showCommand) {
    ShowWindow(window(), showCommand);
    SetFocus(focus_);
    UpdateWindow(window());
}

HWND Form1::handleOf(std::string_view name) const {
    return handles_[static_cast<std::size_t>(ui::findControl(name)->number)];
}

bool Form1::handleKey(const MSG& message) {
    if (tableRun_ && tableRun_->handleKey(message)) return true;
    if (sheetRun_ && sheetRun_->handleKey(message)) return true;
    if (message.hwnd != window() && !IsChild(window(), message.hwnd)) return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && !pressed(VK_CONTROL) && !pressed(VK_MENU)) {
        moveFocus(pressed(VK_SHIFT) ? -1 : 1);
        return true;
    }
    // Ctrl with a command's key, whichever control has the focus; the box never sees the key.
    if (message.message == WM_KEYDOWN && pressed(VK_CONTROL) && !pressed(VK_MENU) && !pressed(VK_SHIFT))
        for (const ui::WindowCommandDescription& described : ui::kWindowCommands)
            if (described.ctrlKey && message.wParam == static_cast<WPARAM>(described.ctrlKey)) {
                run(described.command);
                return true;
            }
    const ControlKind kind = descriptionOf(message.hwnd).kind;
    // The button is neither default nor cancel: Enter chooses it only when it has the focus.
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN && kind == ControlKind::CommandButton) {
        ui::calculateCommand(textBoxes_, fields_);
        return true;
    }
    // A single-line box beeps at Enter, Ctrl+Enter and Escape; here they simply do nothing.
    if (message.message == WM_CHAR && kind == ControlKind::TextBox &&
        (message.wParam == L'\r' || message.wParam == L'\n' || message.wParam == 0x1B))
        return true;
    return false;
}

void Form1::addPhotographTip(HINSTANCE instance) {
    // Nothing else on the window shows that a right click on the photograph has a menu.
    photographTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window(), nullptr, instance, nullptr);
    if (!photographTip_) return;                   // a window without its tip still works
    std::wstring tip = widen(ui::kPhotographTip);  // the tip keeps a copy
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window();
    tool.uId = reinterpret_cast<UINT_PTR>(handleOf("Picture1"));
    tool.lpszText = tip.data();
    SendMessageW(photographTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Form1::addCommandsToSystemMenu() {
    HMENU system = GetSystemMenu(window(), FALSE);
    AppendMenuW(system, MF_SEPARATOR, 0, nullptr);
    appendCommands(system);
}

void Form1::showCommandMenu(LPARAM at) {
    POINT place{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {  // from the keyboard: at the photograph's corner
        place = {0, 0};
        ClientToScreen(handleOf("Picture1"), &place);
    }
    HMENU menu = CreatePopupMenu();
    appendCommands(menu);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, place.x, place.y, 0, window(), nullptr));
    DestroyMenu(menu);
    if (chosen) runCommand(chosen);
}

bool Form1::runCommand(UINT id) {
    for (std::size_t i = 0; i < ui::kWindowCommands.size(); ++i)
        if (id == commandId(i)) {
            run(ui::kWindowCommands[i].command);
            return true;
        }
    return false;
}

void Form1::run(ui::WindowCommand command) {
    switch (command) {
    case ui::WindowCommand::SaveSheet:
        saveSheet();
        return;
    case ui::WindowCommand::RunTable:
        runTable();
        return;
    case ui::WindowCommand::About:
        MessageBoxW(window(),
                    widen(ui::aboutText("安装目录中的“说明.txt”（开始菜单中的“Veltrane 说明”）。", true)).c_str(),
                    L"关于 Veltrane", MB_OK | MB_ICONINFORMATION);
        return;
    }
}

void Form1::saveSheet() {
    if (sheetRun_ && sheetRun_->running()) {
        sheetRun_->showProgress();
        return;
    }
    sheetRun_.reset();
    sheetRun_ = SheetRun::start(window(), textBoxes_, *dialogs_, sheetOptionsTemplate_, sheetMaker_);
}

bool Form1::showRunningTable() {
    if (!tableRun_ || !tableRun_->running()) return false;
    tableRun_->showProgress();
    return true;
}

void Form1::runTable() {
    if (showRunningTable()) return;
    const FileQuestion question{
        L"选择要批量计算的表", documentsFolder(), L"", L"表格", L"*.csv;*.tsv;*.txt;*.xlsx;*.xlsm", L""};
    if (const std::optional<std::wstring> table = dialogs_->askWhichToOpen(window(), question)) startTable(*table);
}

void Form1::startTable(const std::wstring& table) {
    if (showRunningTable()) return;
    tableRun_.reset();
    tableRun_ = TableRun::start(window(), table, *dialogs_);
    if (!tableRun_)
        showErrorBox(window(), L"批量计算未能开始：系统未能创建进度窗口或计算线程（系统错误 " +
                                   std::to_wstring(GetLastError()) + L"）。");
}

void Form1::moveFocus(int step) {
    const auto count = static_cast<int>(tabOrder_.size());
    const auto current = std::find(tabOrder_.begin(), tabOrder_.end(), GetFocus());
    const int from = current == tabOrder_.end() ? (step > 0 ? -1 : 0) : static_cast<int>(current - tabOrder_.begin());
    HWND next = tabOrder_[static_cast<std::size_t>((from + step + count) % count)];
    SetFocus(next);
    // As in a dialog, a box reached by Tab has its whole text selected, ready to be retyped.
    if (descriptionOf(next).kind == ControlKind::TextBox) SendMessageW(next, EM_SETSEL, 0, -1);
}

void Form1::rememberFocus() {
    HWND focused = GetFocus();
    if (std::find(tabOrder_.begin(), tabOrder_.end(), focused) != tabOrder_.end()) focus_ = focused;
}

LRESULT Form1::colourLabel(HDC dc, HWND label) const {
    const ControlDescription& control = descriptionOf(label);
    SetTextColor(dc, control.foreColour ? colourOf(*control.foreColour) : GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT Form1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == handleOf("Command1"))
            ui::calculateCommand(textBoxes_, fields_);
        return 0;
    case WM_SYSCOMMAND:
        if (runCommand(static_cast<UINT>(wParam & 0xFFF0))) return 0;
        return DefWindowProcW(window(), message, wParam, lParam);
    case WM_DROPFILES: {
        // One table at a time: of several files dropped together, the first.
        const auto drop = reinterpret_cast<HDROP>(wParam);
        std::wstring table(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
        table.resize(DragQueryFileW(drop, 0, table.data(), static_cast<UINT>(table.size())));
        DragFinish(drop);
        if (!table.empty()) startTable(table);
        return 0;
    }
    case WM_CONTEXTMENU:
        showCommandMenu(lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        return colourLabel(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ACTIVATE:
        // A plain window would take the focus itself; Form1 gives it back to its control.
        if (LOWORD(wParam) == WA_INACTIVE)
            rememberFocus();
        else if (!HIWORD(wParam))
            SetFocus(focus_);
        return 0;
    case WM_SETFOCUS:
        SetFocus(focus_);
        return 0;
    case WM_DPICHANGED: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window(), nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        layOut(HIWORD(wParam));
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window(), message, wParam, lParam);
    }
}

}  // namespace veltrane::win32
