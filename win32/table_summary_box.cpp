#include "win32/table_summary_box.h"

#include <commctrl.h>

#include "files/wide_text.h"
#include "win32/error_box.h"
#include "win32/table_run.h"

namespace veltrane::win32 {
namespace {

using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// The task dialog came with Windows Vista; the program also runs where there is none.
TaskDialogFunction taskDialog() {
    const FARPROC found = GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "TaskDialogIndirect");
    // Through the generic function type: the one cast between function types GCC accepts.
    return reinterpret_cast<TaskDialogFunction>(reinterpret_cast<void (*)()>(found));
}

// Whether the engineer asked to see the results in their folder.
bool askToShowFolder(HWND window, const batch::BesideSummary& summary, const std::wstring& text) {
    if (const TaskDialogFunction show = taskDialog()) {
        const TASKDIALOG_BUTTON buttons[] = {{kShowInFolderButton, L"打开所在文件夹(&O)"}, {IDOK, L"确定"}};
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof config;
        config.hwndParent = window;
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
        config.pszWindowTitle = kTableProgressTitle;
        config.pszMainIcon = summary.failed == 0 ? TD_INFORMATION_ICON : TD_WARNING_ICON;
        config.pszMainInstruction = summary.failed == 0 ? L"批量计算完成" : L"批量计算完成，部分工况未能计算";
        config.pszContent = text.c_str();
        config.cButtons = static_cast<UINT>(std::size(buttons));
        config.pButtons = buttons;
        config.nDefaultButton = IDOK;
        int pressed = 0;
        if (SUCCEEDED(show(&config, &pressed, nullptr, nullptr))) return pressed == kShowInFolderButton;
    }
    const std::wstring asked = text + L"\n\n要打开结果所在的文件夹吗？";
    return MessageBoxW(window, asked.c_str(), kTableProgressTitle,
                       MB_YESNO | MB_DEFBUTTON2 | (summary.failed == 0 ? MB_ICONINFORMATION : MB_ICONWARNING)) == IDYES;
}

}  // namespace

void showTableSummary(HWND window, const batch::BesideSummary& summary, FileDialogs& dialogs) {
    switch (summary.outcome) {
    case batch::BesideOutcome::refused:
        showErrorBox(window, files::widen(batch::summaryText(summary)));
        return;
    case batch::BesideOutcome::notReplaced:
    case batch::BesideOutcome::cancelled:
        return;
    case batch::BesideOutcome::written:
        break;
    }
    if (!askToShowFolder(window, summary, files::widen(batch::summaryText(summary)))) return;
    DWORD error = ERROR_SUCCESS;
    if (!dialogs.showInFolder(window, files::widen(summary.resultsPath), error))
        showErrorBox(window, L"未能打开结果所在的文件夹" +
                                 (error == ERROR_SUCCESS ? L"" : L"（系统错误 " + std::to_wstring(error) + L"）") +
                                 L"。");
}

}  // namespace veltrane::win32
