#include "ui/window_commands.h"

#include "ui/window_description.h"

namespace veltrane::ui {

std::string aboutText(std::string_view manualPlace) {
    std::string text = "Veltrane ";
    text += kVersionText;
    text += "\n堆石棱体排水土石坝渗流量计算\n\n";
    text += "b：坝顶宽度。它位于上、下游坝坡之间，计入渗径长度 Lb = m1·(Hd − H1) + b + m2·(Hd − h) − m·(h − H2)。\n";
    text += "Q：整个坝段的渗流量，已乘坝长 L，单位 10^-8 m³/s（不是每米坝长）。\n\n";
    text += "使用说明：";
    text += manualPlace;
    text += "\n\n按 MIT 许可证发布，Copyright (c) 2026 Veltrane 开发组。";
    return text;
}

}  // namespace veltrane::ui
