#pragma once
// Form1 on Win32: the window and its 25 controls built from the window description, laid
// out at the monitor's resolution, with the keyboard behaviour of a dialog (Tab and
// Shift+Tab in tab-index order; Enter runs nothing in a text box and clicks the focused
// button) and the click of Command1 bound to the calculate command, which shows its own errors.
// The commands beyond 计算 (计算书…, 批量计算…, 关于) are in the system menu, in a menu on the
// photograph and on Ctrl with their keys; a table dropped on the window runs as 批量计算… runs it.

#include <windows.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/discharge.h"
#include "ui/window_commands.h"
#include "ui/window_description.h"
#include "win32/edit_text_boxes.h"
#include "win32/file_dialogs.h"
#include "win32/gdi_objects.h"
#include "win32/owned_window.h"
#include "win32/photograph.h"
#include "win32/sheet_run.h"
#include "win32/start_failure.h"
#include "win32/table_run.h"

namespace veltrane::win32 {

// Resources of the program's own module that Form1 shows.
struct Form1Resources {
    int photograph;    // RCDATA: the JPEG file's bytes
    int iconGroup;     // the program's icon, on the window's caption and task bar button
    int sheetOptions;  // RT_DIALOG: the frame of 计算书选项
};

class Form1 {
public:
    // Created hidden. Nothing, and the part that failed in `failure`, when the system refuses
    // to make a part of the window: a window class, a window, the icon or the photograph.
    static std::unique_ptr<Form1> create(HINSTANCE instance, const Form1Resources& resources, StartFailure& failure);
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    HWND window() const { return handles_[0]; }
    // Shows the window with the keyboard focus on Picture1, the first in tab order.
    void show(int showCommand);
    // The keys Form1 handles before the focused control sees them; true when used up.
    bool handleKey(const MSG& message);
    // The dialogs the commands ask through: the system's own unless a test answers instead.
    void useFileDialogs(FileDialogs& dialogs) { dialogs_ = &dialogs; }
    // How 计算书… makes the sheet once the case is computed: ui::sheetOfCase unless a test
    // makes it slow or fail. Called on the sheet's own thread.
    void useSheetMaker(ui::SheetMaker make) { sheetMaker_ = std::move(make); }

private:
    Form1() = default;
    std::optional<StartFailure> build(HINSTANCE instance, const Form1Resources& resources);
    std::optional<StartFailure> createControls(HINSTANCE instance);
    template <class Owner>
    friend LRESULT CALLBACK ownedWindowProcedure(HWND, UINT, WPARAM, LPARAM);
    void attach(HWND window) { handles_[0] = window; }
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void layOut(int dpi);
    void moveFocus(int step);
    void rememberFocus();
    LRESULT colourLabel(HDC dc, HWND label) const;
    // The commands beyond 计算: in the system menu, in a menu on a right click on the
    // photograph, and (those with a key) on Ctrl with it.
    void addCommandsToSystemMenu();
    // The photograph's tooltip, which says that its right click has a menu.
    void addPhotographTip(HINSTANCE instance);
    void showCommandMenu(LPARAM at);
    bool runCommand(UINT id);
    void run(ui::WindowCommand command);
    // One sheet at a time: while one is being made, its progress window comes to the front
    // instead of another starting.
    void saveSheet();
    void runTable();
    void startTable(const std::wstring& table);
    // One table at a time: while one runs, its progress window comes to the front instead of
    // another starting. True when one runs.
    bool showRunningTable();
    HWND handleOf(std::string_view name) const;

    std::array<HWND, ui::kControlCount + 1> handles_{};  // by number; 0 is the window
    std::vector<HWND> tabOrder_;
    HWND photographTip_ = nullptr;  // owned by the window, destroyed with it
    HWND focus_ = nullptr;          // the control that gets the focus back when Form1 is activated
    EditTextBoxes textBoxes_;
    core::Form1Fields fields_;
    Photograph photograph_;
    UniqueBitmap picture_;
    UniqueFont windowFont_;
    std::vector<UniqueFont> ownFonts_;  // fonts that controls describe for themselves
    SystemFileDialogs systemDialogs_;
    FileDialogs* dialogs_ = &systemDialogs_;
    ui::SheetMaker sheetMaker_ = ui::sheetOfCase;
    int sheetOptionsTemplate_ = 0;
    std::unique_ptr<SheetRun> sheetRun_;  // the last 计算书…, its sheet made or not
    std::unique_ptr<TableRun> tableRun_;  // the last table run, finished or not
};

}  // namespace veltrane::win32
