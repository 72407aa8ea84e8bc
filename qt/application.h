#pragma once
// What the program tells the desktop about itself, and where its pictures live.

namespace veltrane::qt {

// Compiled into every program that shows the window (app/linux, target veltrane_resources).
inline constexpr char kPhotographResource[] = ":/veltrane/dam.jpg";
inline constexpr char kIconResource[] = ":/veltrane/veltrane.ico";

// The application's names and version, and the program's icon as every window's icon.
// Call once, after the QApplication exists.
void identifyApplication();

}  // namespace veltrane::qt
