#include "win32/sheet_options_dialog.h"

#include <string>
#include <vector>

#include "win32/accessible_name.h"
#include "win32/dpi.h"
#include "win32/gdi_objects.h"
#include "win32/wide_text.h"
#include "win32/window_fonts.h"

namespace veltrane::win32 {
namespace {

// The rows, in dialog units: where the first begins, how far apart they are, and the columns.
constexpr int kFirstRowTop = 24;
constexpr int kRowPitch = 16;
constexpr int kRowHeight = 12;
constexpr int kButtonGap = 6;  // between the last row and the buttons
struct Column {
    int left, width;
};
constexpr Column kCaption{7, 76};
constexpr Column kNumberBox{86, 60};
constexpr Column kTextBox{86, 150};  // 工程 and the case's name: room for a name
constexpr Column kUnit{150, 40};
constexpr Column kBeside{240, 250};
// A row's hint, and its reason in a dark red that stays legible on the dialog's face.
constexpr COLORREF kReasonColour = RGB(0xB0, 0x00, 0x00);

std::wstring remembered(const ui::SheetOptionField& field) { return widen(field.remembered); }

std::wstring withoutAccessKey(std::string_view caption) {
    const std::size_t key = caption.find("(&");
    std::wstring name = widen(caption.substr(0, key));
    std::erase(name, L'&');
    return name;
}

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

class Dialog {
public:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
        auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
        return dialog ? dialog->handle(window, message, wParam, lParam) : FALSE;
    }

    std::optional<ui::SheetOptions> taken;

private:
    INT_PTR handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void build();
    void layOutRow(std::size_t row, const ui::SheetOptionField& field, HFONT font);
    void fitButtonsBelowTheRows(std::size_t rows);
    std::vector<std::string> texts() const;
    void showReasons(const std::vector<std::string>& reasons);
    void accept();
    void clear();
    HWND item(int id) const { return GetDlgItem(window_, id); }
    HWND box(std::size_t row) const { return item(kFirstBoxId + static_cast<int>(row)); }

    HWND window_ = nullptr;
    UniqueFont standIn_;         // where the system's dialog font draws no Chinese
    HWND lastPlaced_ = nullptr;  // the control the next one follows in z-order
    std::vector<bool> bad_;
    bool reasonsShown_ = false;
};

INT_PTR Dialog::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        window_ = window;
        build();
        SetFocus(box(0));
        return FALSE;  // the focus is set
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        const auto row = static_cast<std::size_t>(id - kFirstBesideId);
        if (id < kFirstBesideId || row >= bad_.size()) break;
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, bad_[row] ? kReasonColour : GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            accept();
            return TRUE;
        case IDCANCEL:
            EndDialog(window, IDCANCEL);
            return TRUE;
        case kSheetOptionsClearId:
            clear();
            return TRUE;
        default:
            // A box mended loses its reason as it is typed; until 确定, no reason shows.
            if (HIWORD(wParam) == EN_CHANGE && reasonsShown_) showReasons(ui::readSheetOptions(texts()).reasons);
            return FALSE;
        }
    default:
        break;
    }
    return FALSE;
}

void Dialog::build() {
    SetWindowTextW(window_, widen(ui::kSheetOptionsTitle).c_str());
    SetDlgItemTextW(window_, kSheetOptionsIntroId, widen(ui::kSheetOptionsIntro).c_str());
    SetDlgItemTextW(window_, IDOK, widen(ui::kSheetOptionsOk).c_str());
    SetDlgItemTextW(window_, IDCANCEL, widen(ui::kSheetOptionsCancel).c_str());
    SetDlgItemTextW(window_, kSheetOptionsClearId, widen(ui::kSheetOptionsClear).c_str());

    // The system's dialog font, unless it has no Chinese (Wine's has none): then the window's.
    auto font = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0));
    if (!drawsEvery(font, widen(ui::kSheetOptionsIntro))) {
        standIn_ = createWindowFont(dpiOfWindow(window_));
        font = standIn_.get();
        for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    const auto fields = ui::sheetOptionFields();
    bad_.assign(fields.size(), false);
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, kSheetOptionsKey, 0, KEY_READ, &key);
    lastPlaced_ = item(kSheetOptionsIntroId);
    // Rows go after the intro and before the buttons in z-order, so Tab takes the boxes first.
    for (std::size_t row = 0; row < fields.size(); ++row) {
        layOutRow(row, fields[row], font);
        wchar_t kept[1024] = {};
        DWORD size = sizeof kept;
        if (key && RegGetValueW(key, nullptr, remembered(fields[row]).c_str(), RRF_RT_REG_SZ, nullptr, kept, &size) ==
                       ERROR_SUCCESS)
            SetWindowTextW(box(row), kept);
    }
    if (key) RegCloseKey(key);
    fitButtonsBelowTheRows(fields.size());
}

void Dialog::fitButtonsBelowTheRows(std::size_t rows) {
    // The template's buttons stand at its foot; rows the template did not foresee push them
    // and the foot down.
    RECT below{0, kFirstRowTop + static_cast<int>(rows) * kRowPitch + kButtonGap, 0, 0};
    MapDialogRect(window_, &below);
    RECT ok;
    GetWindowRect(item(IDOK), &ok);
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&ok), 2);
    const int shift = below.top - ok.top;
    for (const int id : {IDOK, IDCANCEL, kSheetOptionsClearId}) {
        RECT place;
        GetWindowRect(item(id), &place);
        MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(item(id), nullptr, place.left, place.top + shift, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT frame;
    GetWindowRect(window_, &frame);
    // Centred again, as the template asked.
    SetWindowPos(window_, nullptr, frame.left, frame.top - shift / 2, frame.right - frame.left,
                 frame.bottom - frame.top + shift, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::layOutRow(std::size_t row, const ui::SheetOptionField& field, HFONT font) {
    const int top = kFirstRowTop + static_cast<int>(row) * kRowPitch;
    const Column boxColumn = field.text != nullptr ? kTextBox : kNumberBox;
    struct Part {
        const wchar_t* windowClass;
        int id;
        DWORD style;
        DWORD exStyle;
        Column column;
        std::wstring text;
    };
    const int number = static_cast<int>(row);
    const Part parts[] = {
        {L"Static", kFirstCaptionId + number, SS_RIGHT, 0, kCaption, widen(field.caption)},
        {L"Edit", kFirstBoxId + number, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, boxColumn, L""},
        {L"Static", kFirstUnitId + number, SS_LEFT | SS_NOPREFIX, 0, kUnit, widen(field.unit)},
        {L"Static", kFirstBesideId + number, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, kBeside, widen(field.hint)},
    };
    for (const Part& part : parts) {
        if (part.id == kFirstUnitId + number && field.unit.empty()) continue;
        RECT place{part.column.left, top + (part.windowClass[0] == L'S' ? 2 : 0), part.column.left + part.column.width,
                   top + kRowHeight};
        MapDialogRect(window_, &place);
        HWND made =
            CreateWindowExW(part.exStyle, part.windowClass, part.text.c_str(), WS_CHILD | WS_VISIBLE | part.style,
                            place.left, place.top, place.right - place.left, place.bottom - place.top, window_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(part.id)), GetModuleHandleW(nullptr), nullptr);
        if (!made) continue;
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Each part follows the one before: the caption just before its box is what the access
        // key reaches through, and the rows before the buttons give the Tab order.
        SetWindowPos(made, lastPlaced_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        lastPlaced_ = made;
    }
    nameForScreenReaders(box(row), withoutAccessKey(field.caption));
}

std::vector<std::string> Dialog::texts() const {
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < bad_.size(); ++row) texts.push_back(files::narrow(textOf(box(row))));
    return texts;
}

void Dialog::showReasons(const std::vector<std::string>& reasons) {
    const auto fields = ui::sheetOptionFields();
    for (std::size_t row = 0; row < fields.size(); ++row) {
        bad_[row] = !reasons[row].empty();
        SetDlgItemTextW(window_, kFirstBesideId + static_cast<int>(row),
                        widen(bad_[row] ? reasons[row] : fields[row].hint).c_str());
    }
    reasonsShown_ = true;
}

void Dialog::accept() {
    ui::SheetOptionsReading reading = ui::readSheetOptions(texts());
    showReasons(reading.reasons);
    for (std::size_t row = 0; row < bad_.size(); ++row)
        if (bad_[row]) {
            SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box(row)), TRUE);
            SendMessageW(box(row), EM_SETSEL, 0, -1);
            return;
        }
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kSheetOptionsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        const auto fields = ui::sheetOptionFields();
        for (std::size_t row = 0; row < fields.size(); ++row) {
            const std::wstring text = textOf(box(row));
            RegSetValueExW(key, remembered(fields[row]).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(key);
    }
    taken = std::move(reading.options);
    EndDialog(window_, IDOK);
}

void Dialog::clear() {
    for (std::size_t row = 0; row < bad_.size(); ++row) SetWindowTextW(box(row), L"");
    RegDeleteKeyW(HKEY_CURRENT_USER, kSheetOptionsKey);
    showReasons(std::vector<std::string>(bad_.size()));
    reasonsShown_ = false;
    SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box(0)), TRUE);
}

}  // namespace

std::optional<ui::SheetOptions> askSheetOptions(HWND owner, int dialogTemplate) {
    Dialog dialog;
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialogTemplate), owner, Dialog::procedure,
                    reinterpret_cast<LPARAM>(&dialog));
    return std::move(dialog.taken);
}

}  // namespace veltrane::win32
