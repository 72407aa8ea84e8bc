// IDs of the program's own resources, shared by the resource scripts and the code that
// loads them. Plain macros: the resource compiler reads this file too.
#pragma once

#define VELTRANE_ICON_GROUP 1       // RT_GROUP_ICON; its images are 30001 to 30003
#define VELTRANE_PHOTOGRAPH 100     // RT_RCDATA: the dam photograph, the JPEG file's bytes
#define VELTRANE_SHEET_OPTIONS 200  // RT_DIALOG: 计算书选项, its rows laid out by the program

// The controls of the dialog templates (win32/sheet_options_dialog.h names them too).
#define VELTRANE_SHEET_OPTIONS_INTRO 1001
#define VELTRANE_SHEET_OPTIONS_CLEAR 1002
