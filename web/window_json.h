#pragma once
// The window description as JSON, for the page's script to lay the window out from: pixel
// places at one CSS pixel a pixel (96 dpi), captions, tab order, fonts, colours as CSS, and
// which label names each box; which box each quantity is typed into and which shows Q.

#include <string>
#include <vector>

#include "runtime/error.h"

namespace veltrane::web {

std::string windowDescriptionJson();

// 计算书选项 as the page builds its dialog: title, line above the fields, buttons, and the
// fields in order, each with its symbol, caption (no access key: the page has none), unit, hint
// and the name it is remembered under.
std::string sheetOptionsJson();

// Why each field of 计算书选项 was refused, in order, "" for one taken: a JSON array.
std::string reasonsJson(const std::vector<std::string>& reasons);

// A run-time error as the page's error box shows it: number, message and the box's text.
std::string runtimeErrorJson(const runtime::RuntimeError& error);

}  // namespace veltrane::web
