#pragma once
// What the program tells the desktop about itself, and where its pictures live.

namespace veltrane::qt {

// Compiled into every program that shows the window (app/linux, target veltrane_resources).
inline constexpr char kPhotographResource[] = ":/veltrane/dam.jpg";
inline constexpr char kIconResource[] = ":/veltrane/veltrane.ico";

// The application's names and version, and the program's icon as every window's icon.
// Call once, after the QApplication exists.
void identifyApplication();

// Qt's own texts (the message box's buttons, the text boxes' context menu) in Simplified
// Chinese like the rest of the window, whatever the system's language. Read from Qt's
// translations folder (Debian: qt6-translations-l10n); false when they are not there, and
// those texts stay in English. Call once, after the QApplication exists.
bool installChineseQtTexts();

}  // namespace veltrane::qt
