// IDs of the program's own resources, shared by the resource scripts and the code that
// loads them. Plain macros: the resource compiler reads this file too.
#pragma once

#define VELTRANE_ICON_GROUP 1    // RT_GROUP_ICON; its images are 30001 to 30003
#define VELTRANE_PHOTOGRAPH 100  // RT_RCDATA: the dam photograph, the JPEG file's bytes
