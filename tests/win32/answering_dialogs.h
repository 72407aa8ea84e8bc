#pragma once
// File dialogs for tests of the window's commands: one that answers in place of the engineer,
// and the system's own dialogs that only note what would have been opened, so that no
// browser or Explorer starts.

#include <optional>
#include <string>
#include <vector>

#include "win32/file_dialogs.h"
#include "win32/sheet_options_dialog.h"

namespace veltrane::win32::testing {

// 计算书选项 answered with `options` (nothing: cancel), or, with realOptions, the program's own.
template <class Dialogs>
class OptionsAnswered : public Dialogs {
public:
    std::optional<ui::SheetOptions> askSheetOptions(HWND owner, int dialogTemplate) override {
        return realOptions ? win32::askSheetOptions(owner, dialogTemplate) : options;
    }
    std::optional<ui::SheetOptions> options = ui::SheetOptions{};
    bool realOptions = false;
};

// Notes every file that would have been shown, with its program or in its folder.
template <class Dialogs>
class NotingShown : public Dialogs {
public:
    bool openWithShell(HWND, const std::wstring& file, DWORD&) override {
        opened.push_back(file);
        return true;
    }
    bool showInFolder(HWND, const std::wstring& file, DWORD&) override {
        shownInFolder.push_back(file);
        return true;
    }
    std::vector<std::wstring> opened;
    std::vector<std::wstring> shownInFolder;
};

// Answers every file dialog with a file chosen beforehand (nothing: cancel) and counts them.
class Answering : public OptionsAnswered<FileDialogs> {
public:
    std::optional<std::wstring> askWhereToSave(HWND, const FileQuestion&) override {
        ++asked;
        return answer;
    }
    std::optional<std::wstring> askWhichToOpen(HWND, const FileQuestion&) override {
        ++asked;
        return answer;
    }
    std::optional<std::wstring> answer;
    int asked = 0;
};

using AnsweringDialogs = NotingShown<Answering>;
using SystemDialogsNotingShown = NotingShown<OptionsAnswered<SystemFileDialogs>>;

}  // namespace veltrane::win32::testing
