#include "win32/file_dialogs.h"

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "win32/sheet_options_dialog.h"

namespace veltrane::win32 {
namespace {

using AskFunction = BOOL(WINAPI*)(OPENFILENAMEW*);

std::optional<std::wstring> ask(HWND owner, const FileQuestion& question, DWORD flags, AskFunction dialog) {
    // Room for the longest path the system takes, with the suggested name in it to start with.
    std::vector<wchar_t> file(32768, L'\0');
    question.suggestedName.copy(file.data(), file.size() - 1);
    // Pairs of a shown name and its patterns, each ended by a null, the list by another.
    std::wstring filter = question.kindName + L" (" + question.patterns + L")";
    filter += L'\0' + question.patterns + L'\0' + L"所有文件 (*.*)" + L'\0' + L"*.*" + L'\0';
    OPENFILENAMEW asked{};
    asked.lStructSize = sizeof asked;
    asked.hwndOwner = owner;
    asked.lpstrFilter = filter.c_str();
    asked.nFilterIndex = 1;
    asked.lpstrFile = file.data();
    asked.nMaxFile = static_cast<DWORD>(file.size());
    asked.lpstrInitialDir = question.folder.empty() ? nullptr : question.folder.c_str();
    asked.lpstrTitle = question.title.c_str();
    asked.lpstrDefExt = question.extension.empty() ? nullptr : question.extension.c_str();
    asked.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | flags;
    if (!dialog(&asked)) return std::nullopt;
    return std::wstring(file.data());
}

}  // namespace

std::optional<ui::SheetOptions> SystemFileDialogs::askSheetOptions(HWND owner, int dialogTemplate) {
    return win32::askSheetOptions(owner, dialogTemplate);
}

// ShellExecuteEx says why it failed in hInstApp (SE_ERR_...); the thread's last error may be
// left at 0 (Wine leaves it so when no program opens the kind), and then hInstApp is the answer.
DWORD errorOfShellExecute(const SHELLEXECUTEINFOW& call) {
    if (const DWORD error = GetLastError(); error != ERROR_SUCCESS) return error;
    switch (reinterpret_cast<INT_PTR>(call.hInstApp)) {
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return ERROR_NO_ASSOCIATION;
    case SE_ERR_FNF:
        return ERROR_FILE_NOT_FOUND;
    case SE_ERR_PNF:
        return ERROR_PATH_NOT_FOUND;
    case SE_ERR_ACCESSDENIED:
        return ERROR_ACCESS_DENIED;
    case SE_ERR_OOM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SE_ERR_SHARE:
        return ERROR_SHARING_VIOLATION;
    case SE_ERR_DLLNOTFOUND:
        return ERROR_DLL_NOT_FOUND;
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return ERROR_DDE_FAIL;
    default:
        return ERROR_SUCCESS;  // nothing said: the caller says so without a number
    }
}

std::optional<std::wstring> SystemFileDialogs::askWhereToSave(HWND owner, const FileQuestion& question) {
    return ask(owner, question, OFN_OVERWRITEPROMPT | OFN_NOREADONLYRETURN, GetSaveFileNameW);
}

std::optional<std::wstring> SystemFileDialogs::askWhichToOpen(HWND owner, const FileQuestion& question) {
    return ask(owner, question, OFN_FILEMUSTEXIST, GetOpenFileNameW);
}

bool SystemFileDialogs::openWithShell(HWND owner, const std::wstring& file, DWORD& error) {
    SHELLEXECUTEINFOW open{};
    open.cbSize = sizeof open;
    // Without a program for the kind, the system offers to choose one.
    open.hwnd = owner;
    open.lpFile = file.c_str();
    open.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&open)) return true;
    error = errorOfShellExecute(open);
    return false;
}

bool SystemFileDialogs::showInFolder(HWND owner, const std::wstring& file, DWORD& error) {
    const std::wstring arguments = L"/select,\"" + file + L"\"";
    SHELLEXECUTEINFOW show{};
    show.cbSize = sizeof show;
    show.hwnd = owner;
    show.lpFile = L"explorer.exe";
    show.lpParameters = arguments.c_str();
    show.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&show)) return true;
    error = errorOfShellExecute(show);
    return false;
}

std::wstring documentsFolder() {
    // The call every Windows since 2000 answers; later ones map it to their Documents.
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
    return folder;
}

}  // namespace veltrane::win32
