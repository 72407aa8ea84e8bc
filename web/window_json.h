#pragma once
// The window description as JSON, for the page's script to lay the window out from: pixel
// places at one CSS pixel a pixel (96 dpi), captions, tab order, fonts, colours as CSS, and
// which label names each box; which box each quantity is typed into and which shows Q.

#include <string>

#include "runtime/error.h"

namespace veltrane::web {

std::string windowDescriptionJson();

// A run-time error as the page's error box shows it: number, message and the box's text.
std::string runtimeErrorJson(const runtime::RuntimeError& error);

}  // namespace veltrane::web
