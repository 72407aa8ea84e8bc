#pragma once
// What the window's commands ask of Windows: what the sheet should say beyond the ten boxes
// (计算书选项), which file, in the system's own open and save
// dialogs, and showing a finished file, with the program Windows keeps for its kind or in its
// folder. Behind this small interface so that a test can answer in place of the engineer, or
// let the real dialogs ask and only note what would have been opened.

#include <windows.h>

#include <shellapi.h>

#include <optional>
#include <string>

#include "ui/sheet_options.h"

namespace veltrane::win32 {

// What a file dialog asks: its title, the folder it opens in with the name it suggests, and
// the kind of file it offers ("HTML 文件", "*.html;*.htm").
struct FileQuestion {
    std::wstring title;
    std::wstring folder;
    std::wstring suggestedName;
    std::wstring kindName;
    std::wstring patterns;
    std::wstring extension;  // added to a name typed without one
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // 计算书选项 from the dialog template `dialogTemplate`: nothing when the engineer cancels.
    virtual std::optional<ui::SheetOptions> askSheetOptions(HWND owner, int dialogTemplate) = 0;
    // The file to write, or nothing when the engineer cancels. The question before replacing
    // a file is part of the asking.
    virtual std::optional<std::wstring> askWhereToSave(HWND owner, const FileQuestion& question) = 0;
    // A file that is there, or nothing when the engineer cancels.
    virtual std::optional<std::wstring> askWhichToOpen(HWND owner, const FileQuestion& question) = 0;
    // The program Windows keeps for the file's kind opens it; false, with the system's error
    // in `error` (ERROR_CANCELLED: the engineer chose no program), when none did.
    virtual bool openWithShell(HWND owner, const std::wstring& file, DWORD& error) = 0;
    // Explorer shows the file's folder with the file selected; false, with the system's
    // error, when it could not.
    virtual bool showInFolder(HWND owner, const std::wstring& file, DWORD& error) = 0;
};

class SystemFileDialogs : public FileDialogs {
public:
    std::optional<ui::SheetOptions> askSheetOptions(HWND owner, int dialogTemplate) override;
    std::optional<std::wstring> askWhereToSave(HWND owner, const FileQuestion& question) override;
    std::optional<std::wstring> askWhichToOpen(HWND owner, const FileQuestion& question) override;
    bool openWithShell(HWND owner, const std::wstring& file, DWORD& error) override;
    bool showInFolder(HWND owner, const std::wstring& file, DWORD& error) override;
};

// Why a ShellExecuteEx call that returned FALSE failed, as a system error code: its last
// error, or what its hInstApp says when that is 0; ERROR_SUCCESS when neither says anything.
DWORD errorOfShellExecute(const SHELLEXECUTEINFOW& call);

// The user's documents folder ("文档"), or an empty text when the system has none.
std::wstring documentsFolder();

}  // namespace veltrane::win32
