#include "win32/save_sheet.h"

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
    const files::Status saved =
        files::writeWholeFile(files::narrow(*file), sheet::sheetOfOneCase(*computed, ui::kVersionText));
    if (!saved.ok()) {
        showErrorBox(window, L"计算书未能保存。\n\n" + widen(files::messageFor(saved.error())));
        return;
    }
    DWORD error = ERROR_SUCCESS;
    if (!dialogs.openWithShell(window, *file, error) && error != ERROR_CANCELLED)
        showErrorBox(window,
                     L"计算书已保存在 " + *file + L"，但未能打开它（系统错误 " + std::to_wstring(error) + L"）。");
}

}  // namespace veltrane::win32
