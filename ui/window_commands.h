#pragma once
// The window's commands beyond 计算. The window has no menu bar, and its 25 controls stay as
// they are: the commands live where such a window keeps them, in the system menu (Windows),
// in a menu on a right click on the photograph (both), and on Ctrl with their key.

#include <array>
#include <string>
#include <string_view>

namespace veltrane::ui {

enum class WindowCommand { SaveSheet, RunTable, About };

struct WindowCommandDescription {
    WindowCommand command;
    std::string_view caption;  // with its access key after "&", as a menu shows it
    char ctrlKey;              // Ctrl with this key runs it anywhere in the window; 0: none
};

// In the menus' order.
inline constexpr std::array<WindowCommandDescription, 3> kWindowCommands{{
    {WindowCommand::SaveSheet, "计算书…(&P)", 'P'},
    {WindowCommand::RunTable, "批量计算…(&B)", 'B'},
    {WindowCommand::About, "关于 Veltrane(&A)", 0},
}};

// Where the commands beyond 计算 are, for a window without a menu bar: the menu on a right click
// on the photograph (and, where systemMenu, the window's system menu on Alt+Space), their Ctrl
// keys, and a table dropped on the window. Also the photograph's tooltip.
std::string whereTheCommandsAre(bool systemMenu);
inline constexpr std::string_view kPhotographTip = "右键：计算书、批量计算";

// What 关于 Veltrane says: the version, what b and Q mean, where the commands are, where the
// manual is on this platform (manualPlace, one sentence), and the licence.
std::string aboutText(std::string_view manualPlace, bool systemMenu);

// The name the sheet is saved under unless the engineer gives another.
inline constexpr std::string_view kDefaultSheetName = "计算书.html";

}  // namespace veltrane::ui
