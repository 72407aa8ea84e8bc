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

// What 关于 Veltrane says: the version, the licence, what b and Q mean, and where the manual
// is on this platform (manualPlace, one sentence).
std::string aboutText(std::string_view manualPlace);

// The name the sheet is saved under unless the engineer gives another.
inline constexpr std::string_view kDefaultSheetName = "计算书.html";

}  // namespace veltrane::ui
