#pragma once
// 计算书选项: what the window's 计算书… may say beyond the ten boxes, asked in a small dialog
// before the save dialog. The same optional inputs a table gives the batch in its columns
// (core::kOptionalInputs, 工程 and the case's name), read by the same readers, so that a value
// the batch refuses is refused here with the same reason. Every front end builds its dialog
// from this one description and remembers what was typed under each field's name.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/case_options.h"

namespace veltrane::ui {

// What the dialog said, as the sheet takes it.
struct SheetOptions {
    std::string project;  // 工程, shown in each page's title block; empty: not given
    std::string label;    // the case's name, heading its page; empty: "工况 1"
    core::CaseOptions options;
};

struct SheetOptionField {
    std::string_view symbol;      // the table's header for the same input: "工程", "级别", "k下限"
    std::string_view caption;     // with its access key after "&": "级别(&G)"
    std::string_view unit;        // "m", "10^-8 m/s"; "" for a ratio or a text
    std::string hint;             // one line: what the value must be and what leaving it empty means
    std::string_view remembered;  // the name it is kept under between runs (ASCII): "grade"
    // A text any value of which will do (工程, the case's name), or else the input the batch
    // reads, as core::kOptionalInputs[optional].
    std::string SheetOptions::*text = nullptr;
    std::size_t optional = 0;
};

// The fields in the dialog's order, which is also its tab order.
std::span<const SheetOptionField> sheetOptionFields();

// The dialog's title, its line above the fields and its buttons, with their access keys.
inline constexpr std::string_view kSheetOptionsTitle = "计算书选项";
inline constexpr std::string_view kSheetOptionsIntro = "以下各项均可不填；填了的，计算书据以校核，并列在页上。";
inline constexpr std::string_view kSheetOptionsOk = "确定";
inline constexpr std::string_view kSheetOptionsCancel = "取消";
inline constexpr std::string_view kSheetOptionsClear = "清空(&C)";

struct SheetOptionsReading {
    SheetOptions options;
    // For each field, in sheetOptionFields() order: empty when its text was taken (or left
    // empty), else why not, as said beside the field: the batch's reason without the
    // column's name ("应为 1～5 的整数", "不是数字"), or one about two fields ("k下限 大于 k上限").
    std::vector<std::string> reasons;
    bool ok() const;
};

// The texts of the fields, in sheetOptionFields() order, read as the batch reads a row's
// optional cells; a reason that involves two fields is said beside the later of them.
SheetOptionsReading readSheetOptions(std::span<const std::string> texts);

}  // namespace veltrane::ui
