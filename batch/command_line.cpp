#include "batch/command_line.h"

#include <charconv>

#include "batch/run_error.h"
#include "core/quantities.h"

namespace veltrane::batch {
namespace {

constexpr unsigned kMostThreads = 64;

[[noreturn]] void usageError(const std::string& what) { throw RunError(what + "（用 --help 查看用法）"); }

unsigned parseThreads(std::string_view text) {
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > kMostThreads)
        usageError("--threads 需要 1 到 " + std::to_string(kMostThreads) + " 之间的整数，而不是 “" + std::string(text) + "”");
    return count;
}

// One line a quantity: its column name, its name and its unit.
std::string quantityList() {
    std::string list;
    for (const core::InputQuantity& quantity : core::kInputQuantities) {
        list += "    " + std::string(quantity.symbol);
        list.append(4 - quantity.symbol.size(), ' ');
        list += quantity.name;
        if (!quantity.unit.empty()) list += "（" + std::string(quantity.unit) + "）";
        list += '\n';
    }
    return list;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string> arguments) {
    CommandLine line;
    bool optionsEnded = false;
    bool outputGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 == arguments.size()) usageError(argument + " 后面缺少参数");
            return arguments[++i];
        };
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            if (line.input) usageError("只能有一个输入文件，多出了 “" + argument + "”");
            line.input = argument;
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-o" || argument == "--output") {
            if (outputGiven) usageError("-o 只能给一次");
            outputGiven = true;
            const std::string& output = value();
            if (output.empty()) usageError(argument + " 后面的输出文件名是空的");
            if (output != "-") line.output = output;
        } else if (argument == "--tsv") {
            line.tabSeparated = true;
        } else if (argument == "--threads") {
            line.threads = parseThreads(value());
        } else if (argument == "-h" || argument == "--help") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else {
            usageError("不认识的选项 “" + argument + "”");
        }
    }
    if (line.input == "-") line.input.reset();
    return line;
}

std::string helpText() {
    return R"(用法：veltrane-batch [输入文件] [-o 输出文件] [--tsv] [--threads N]

逐行计算一张工况表中每座堆石棱体排水土石坝的渗流量 Q。读数规则、公式与货币值
和 Veltrane 窗口完全相同：同样的数得到与窗口所示一模一样的 Q。

输入
  CSV 表（RFC 4180：含逗号、引号或换行的字段用双引号括起，字段内的引号写两次；
  行尾 CRLF 或 LF），UTF-8 编码，可带字节顺序标记。省略输入文件或写 - 时读标准输入。
  第一行是列名，须含这十列（区分大小写，顺序不限），与窗口的十个输入框一一对应：
)" + quantityList() +
           R"(  b 是坝顶宽度：渗径长度 Lb 中位于上、下游坝坡之间的那段水平长度，
  不是堆石棱体的顶宽。
  其他列（如工况名称）原样带到输出。空行跳过。
  每个字段必须恰好是一个数，按窗口的读法（可有空格，可用全角数字），
  不能为空，数后不能有别的文字。

输出
  先是输入的各列，与输入一字不差；其后加六列：
    Lb  从上游水边线到排水体的水平渗径长度（m）
    dL  上游楔形体的等效长度（m）
    Le  等效渗径长度，即 Lb + dL（m）
    a0  渗出点高出下游水面的高度（m）
        （以上四列写成能读回同一数值的最短形式）
    Q   整座坝的渗流量（10^-8 m^3/s）：已乘坝体总长 L，不是每米坝长的渗流量；
        与窗口“渗流量 Q”框所示相同（至多四位小数）
    error  空；或运行时错误的编号和说明，如 “11 除数为零”、“6 溢出”；
           或读数错误，指明哪一列，如 “m1 列不是数字”、“k 列为空”
  出错的行照样输出，Lb、dL、Le、a0、Q 五列留空，其余行照常计算。
  行序与输入相同。行尾与输入表头的行尾相同；输入带字节顺序标记，输出也带。

选项
  -o, --output OUTPUT  写到文件 OUTPUT：先写在同一目录下的临时文件里，全部写完
                       才替换 OUTPUT，所以 OUTPUT 要么完整，要么不动；中途出错或
                       被中断（Ctrl+C 等）时不留下临时文件。已有的 OUTPUT 保持
                       原来的权限和所有者；是符号链接时写到它所指的文件。
                       OUTPUT 是设备或管道（如 /dev/stdout）时直接写进去。
                       省略或写 - 时写到标准输出
  --tsv                以制表符分隔，而不是逗号（引号规则相同）
  --threads N          用 N 个线程计算；默认：输入是 1 MiB 以上的文件时用两个，
                       否则一个。线程数不影响输出的任何一个字节
  -h, --help           显示本说明
  --version            显示版本号

  标准错误是终端且输入是文件时，显示进度条：已完成的比例和每秒行数。

退出状态
  0  每一行都算出了 Q
  1  有的行出错（所有行都已写出，原因在 error 列）
  2  用法错误或输入有问题：文件无法读取、缺少列、CSV 格式错误（指明行号）、
     内存不足等；原因写到标准错误，用 -o 时不写任何文件

示例
  veltrane-batch 工况.csv -o 结果.csv
)";
}

}  // namespace veltrane::batch
