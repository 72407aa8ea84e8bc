#include "ui/window_commands.h"

#include "ui/window_description.h"

namespace veltrane::ui {

std::string whereTheCommandsAre(bool systemMenu) {
    std::string text = "窗口没有菜单栏，其余命令在照片上点右键即可找到";
    text += systemMenu ? "，也在按 Alt+空格 打开的窗口菜单中：\n" : "：\n";
    text += "  计算书…（Ctrl+P）：先在“计算书选项”中填工程、级别、土粒比重等（均可不填），再选保存位置；\n";
    text +=
        "  批量计算…（Ctrl+B）：选一张工况表（.csv），结果和计算书写在表的旁边；"
        "把工况表拖到窗口上也一样。";
    return text;
}

std::string aboutText(std::string_view manualPlace, bool systemMenu) {
    std::string text = "Veltrane ";
    text += kVersionText;
    text += "\n堆石棱体排水土石坝渗流量计算\n\n";
    text += "b：坝顶宽度。它位于上、下游坝坡之间，计入渗径长度 Lb = m1·(Hd − H1) + b + m2·(Hd − h) − m·(h − H2)。\n";
    text += "Q：整个坝段的渗流量，已乘坝长 L，单位 10^-8 m³/s（不是每米坝长）。\n\n";
    text += whereTheCommandsAre(systemMenu);
    text += "\n\n使用说明：";
    text += manualPlace;
    text += "\n\n按 MIT 许可证发布，Copyright (c) 2026 Veltrane 开发组。";
    return text;
}

}  // namespace veltrane::ui
