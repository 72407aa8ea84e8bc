#include "win32/save_sheet.h"

#include "files/local_date.h"
#include "files/output_file.h"
#include "sheet/calculation_sheet.h"
#include "ui/calculate_command.h"
#include "ui/window_commands.h"
#include "ui/window_description.h"
#include "win32/error_box.h"
#include "win32/wide_text.h"

namespace veltrane::win32 {

void saveSheet(HWND window, ui::TextBoxes& boxes, FileDialogs& dialogs) {
    const std::optional<core::ComputedCase> computed = ui::computeCase(boxes);
    if (!computed) return;
    const FileQuestion question{L"保存计算书", documentsFolder(), widen(ui::kDefaultSheetName),
                                L"HTML 文件",  L"*.html;*.htm",   L"html"};
    const std::optional<std::wstring> file = dialogs.askWhereToSave(window, question);
    if (!file) return;
    const files::Status saved = files::writeWholeFile(
        files::narrow(*file), sheet::sheetOfOneCase(*computed, ui::kVersionText, files::todaysLocalDate()));
    if (!saved.ok()) {
        showErrorBox(window, L"计算书未能保存。\n\n" + widen(files::messageFor(saved.error())));
        return;
    }
    DWORD error = ERROR_SUCCESS;
    if (dialogs.openWithShell(window, *file, error) || error == ERROR_CANCELLED) return;
    // The sheet is whole: a machine without a browser for it is no failure of the save.
    if (error == ERROR_NO_ASSOCIATION) {
        MessageBoxW(window, (L"计算书已保存在 " + *file + L"；本机没有打开 .html 的程序。").c_str(),
                    widen(ui::kApplicationTitle).c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::wstring why = error == ERROR_SUCCESS ? L"" : L"（系统错误 " + std::to_wstring(error) + L"）";
    showErrorBox(window, L"计算书已保存在 " + *file + L"，但未能打开它" + why + L"。");
}

}  // namespace veltrane::win32
