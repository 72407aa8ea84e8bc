#include "win32/file_dialogs.h"

#include <commdlg.h>
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

#include <vector>

namespace veltrane::win32 {

std::optional<std::wstring> SystemFileDialogs::askWhereToSave(HWND owner, const SaveQuestion& question) {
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
    asked.lpstrDefExt = question.extension.c_str();
    asked.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN | OFN_HIDEREADONLY;
    if (!GetSaveFileNameW(&asked)) return std::nullopt;
    return std::wstring(file.data());
}

bool SystemFileDialogs::openWithShell(HWND owner, const std::wstring& file, DWORD& error) {
    SHELLEXECUTEINFOW open{};
    open.cbSize = sizeof open;
    // Without a program for the kind, the system offers to choose one.
    open.hwnd = owner;
    open.lpFile = file.c_str();
    open.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&open)) return true;
    error = GetLastError();
    return false;
}

std::wstring documentsFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

}  // namespace veltrane::win32
