#include "batch/command_line.h"

#include <charconv>

#include "batch/csv_reader.h"
#include "batch/quantity_columns.h"
#include "batch/run_error.h"
#include "batch/sheet_writer.h"
#include "core/derived_quantities.h"
#include "core/quantities.h"

namespace veltrane::batch {
namespace {

constexpr unsigned kMostThreads = 64;
// The width --help keeps to.
constexpr std::size_t kTerminalColumns = 80;

[[noreturn]] void usageError(const std::string& what) { throw RunError(what + "（用 --help 查看用法）"); }

unsigned parseThreads(std::string_view text) {
    unsigned count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > kMostThreads)
        usageError("--threads 需要 1 到 " + std::to_string(kMostThreads) + " 之间的整数，而不是 “" + std::string(text) +
                   "”");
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

// How many terminal columns a text takes: a Chinese character two, an ASCII one one.
std::size_t displayWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80)
            width += 1;
        else if (b >= 0xC0)
            width += 2;
    }
    return width;
}

// text appended to the last line of list, the part that would run past a terminal's columns
// on the next line, after indent: broken after the last "，" that fits.
void appendWrapped(std::string& list, std::string_view text, std::string_view indent) {
    const std::size_t lineStart = list.rfind('\n') + 1;  // 0 when there is no line before
    const std::size_t room = kTerminalColumns - displayWidth(std::string_view(list).substr(lineStart));
    if (displayWidth(text) <= room) {
        list += text;
        return;
    }
    constexpr std::string_view kComma = "，";
    std::size_t cut = text.rfind(kComma);
    while (cut != std::string_view::npos && displayWidth(text.substr(0, cut + kComma.size())) > room)
        cut = cut == 0 ? std::string_view::npos : text.rfind(kComma, cut - 1);
    const std::size_t first = cut == std::string_view::npos ? 0 : cut + kComma.size();
    ((list += text.substr(0, first)) += "\n") += indent;
    list += text.substr(first);
}

// Two lines for each optional column: its name, the quantity's name and unit and what its
// value must be, and below, what an empty cell means. Then 工程.
std::string optionalColumnList() {
    constexpr std::size_t kNameWidth = 12;
    std::string list;
    const auto add = [&](std::string_view symbol, std::string_view meaning, std::string_view whenEmpty) {
        list += "    " + std::string(symbol);
        list.append(kNameWidth - displayWidth(symbol), ' ');
        list += std::string(meaning) + "\n";
        list.append(4 + kNameWidth, ' ');
        list += "空：" + std::string(whenEmpty) + "\n";
    };
    for (const core::OptionalInput& input : core::kOptionalInputs) {
        std::string meaning(input.name);
        if (!input.unit.empty()) meaning += "（" + std::string(input.unit) + "）";
        meaning += "，" + std::string(input.requirement.empty() ? "任意数" : input.requirement);
        add(input.symbol, meaning, input.whenEmpty);
    }
    add(kProjectColumnName, "工程名称，列在计算书每页的标题栏，汇总按工程分组", "不列");
    return list;
}

// "“级别 列应为 1～5 的整数”": how a row with a value out of bounds fails.
std::string optionalReasonExample() {
    const core::OptionalInput& first = core::kOptionalInputs.front();
    return "“" + std::string(first.symbol) + " 列" + std::string(first.requirement) + "”";
}

// One line for each column the program adds: its name, the quantity's name and unit, what
// else an engineer must know of it, and its formula below.
std::string derivedColumnList() {
    std::string list;
    for (std::size_t index : kValueColumns) {
        const core::DerivedQuantity& quantity = core::kDerivedQuantities[index];
        list += "    " + std::string(quantity.symbol);
        list.append(4 - quantity.symbol.size(), ' ');
        list += quantity.name;
        if (!quantity.unit.empty()) list += "（" + std::string(quantity.unit) + "）";
        if (!quantity.note.empty()) appendWrapped(list, "：" + std::string(quantity.note), "        ");
        list += "\n        = " + std::string(quantity.formula) + "\n";
    }
    return list;
}

// "Lb、dL、Le、a0、Q": the columns a failed row leaves empty.
std::string valueColumnNames() {
    std::string names;
    for (std::size_t index : kValueColumns)
        (names += names.empty() ? "" : "、") += core::kDerivedQuantities[index].symbol;
    return names;
}

// The names people write for the two encodings, in any case.
TextEncoding parseEncoding(std::string_view text) {
    std::string name(text);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (name == "utf-8" || name == "utf8") return TextEncoding::Utf8;
    if (name == "gbk" || name == "cp936") return TextEncoding::Gbk;
    usageError("--encoding 只认 utf-8 或 gbk，而不是 “" + std::string(text) + "”");
}

// What the file room does with an existing result file and with the stream it is drawn on,
// said in each system's own terms.
#ifdef _WIN32
constexpr std::string_view kOutputOption =
    R"(  -o, --output OUTPUT  写到文件 OUTPUT：先写在同一文件夹下的临时文件里，全部写完
                       才替换 OUTPUT，所以 OUTPUT 要么完整，要么不动；中途出错或
                       被中断（Ctrl+C、关闭控制台窗口、任务管理器结束等）时
                       不留下临时文件。已有的 OUTPUT 保持原来的属性和访问权限；
                       是只读文件时不写。OUTPUT 是设备（如 NUL）时直接写进去。
                       省略或写 - 时写到标准输出
)";
std::string consoleNote() {
    return R"(  输入是文件、标准错误是控制台窗口、结果又不显示在这个窗口里（用了 -o，或标准
  输出已重定向）时，在标准错误上显示进度条：已完成的比例和每秒行数。
  控制台窗口里的中文不论代码页都能正确显示；重定向到文件或管道的文字是 UTF-8。
  在资源管理器中把一张表拖到 veltrane-batch.exe 上：结果写在表的旁边
  （“表名-结果.csv”，不超过 )" +
           std::to_string(kMostSheetCases) + R"( 个工况时另有“表名-计算书.html”），与窗口的
  “批量计算…”相同；已有这些文件时先问是否替换；算完显示小结，
  按任意键关闭窗口。
)";
}
#else
constexpr std::string_view kOutputOption =
    R"(  -o, --output OUTPUT  写到文件 OUTPUT：先写在同一目录下的临时文件里，全部写完
                       才替换 OUTPUT，所以 OUTPUT 要么完整，要么不动；中途出错或
                       被中断（Ctrl+C 等）时不留下临时文件。已有的 OUTPUT 保持
                       原来的权限和所有者；是符号链接时写到它所指的文件；
                       是只读文件时不写，与 shell 的重定向一样。OUTPUT 换成
                       一个新文件：它的其他硬链接仍是原来的内容。
                       OUTPUT 是设备或管道（如 /dev/stdout）时直接写进去。
                       省略或写 - 时写到标准输出
)";
std::string consoleNote() {
    return R"(  输入是文件、标准错误是终端、结果又不显示在这个终端上（用了 -o，或标准输出
  已重定向）时，在标准错误上显示进度条：已完成的比例和每秒行数。
)";
}
#endif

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
        } else if (argument == "--sheet") {
            if (line.sheet) usageError("--sheet 只能给一次");
            line.sheet = value();
            if (line.sheet->empty()) usageError(argument + " 后面的计算书文件名是空的");
        } else if (argument == "--observed") {
            if (line.observed) usageError("--observed 只能给一次");
            line.observed = value();
            if (line.observed->empty()) usageError(argument + " 后面的实测水位表文件名是空的");
        } else if (argument == "--fem") {
            line.fem = true;
        } else if (argument == "--tsv") {
            line.tabSeparated = true;
        } else if (argument == "--encoding") {
            line.encoding = parseEncoding(value());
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
    if (line.sheet && line.output && *line.sheet == *line.output) usageError("计算书与输出不能是同一个文件");
    return line;
}

std::string helpText() {
    return R"(用法：veltrane-batch [输入文件] [-o 输出文件] [--sheet 计算书] [--fem] [--tsv]
                      [--observed 实测水位表] [--encoding 编码] [--threads N]

逐行计算一张工况表中每座堆石棱体排水土石坝的渗流量 Q。读数规则、公式与货币值
和 Veltrane 窗口完全相同：同样的数得到与窗口所示一模一样的 Q。

输入
  CSV 表（RFC 4180：含逗号、引号或换行的字段用双引号括起，字段内的引号写两次；
  行尾 CRLF、LF 或单独的 CR）。省略输入文件或写 - 时读标准输入。
  编码为 UTF-8（可带字节顺序标记）或 GBK（中文版 Excel 存的 CSV 就是 GBK），
  自动识别，也可用 --encoding 指明；带字节顺序标记的 UTF-16（Excel 的
  “Unicode 文本”，以制表符分隔，须加 --tsv）也能读。
  也可以是 Excel 工作簿（.xlsx、.xlsm，按内容识别，与扩展名无关）：
  读名为“工况”的工作表，没有时读第一张，小结说明读的是哪一张。数按工作簿
  所存的值读（写成能读回同一数值的最短形式，与在 CSV 中写同样的数结果一字
  不差），公式取 Excel 保存时算出的值，日期是数。逻辑值、错误值（如 #DIV/0!）
  和没有计算结果的公式使所在的行出错，error 列指明单元格（如 C7）；行号是
  工作表的行号。结果是带字节顺序标记的 UTF-8 CSV（Excel 打开时中文不乱）。
  损坏或加密的工作簿、旧的 .xls、超过 1048576 行的工作表、超过 32767 个
  字符的单元格，以及解压后超过 1 GB 或超过压缩大小 100 倍的内容，都不读，
  说明原因，不写任何文件。
  一条记录（含换行的字段使它跨几行）最长 )" +
           std::to_string(kLongestRecord >> 20) + " MiB，最多 " + std::to_string(kMostFields) + R"( 个字段；所以
  内存至多用到 200 MB 左右（最长记录的三倍），与表的行数无关：等着写出的行
  暂存在磁盘上（-o 的临时文件里，或结果写到标准输出时临时文件夹里的临时文件）。
  第一行是列名，须含这十列（区分大小写，顺序不限），与窗口的十个输入框一一对应：
)" + quantityList() +
           R"(  b 是坝顶宽度：渗径长度 Lb 中位于上、下游坝坡之间的那段水平长度，
  不是堆石棱体的顶宽。
  列名前后的空格（半角或全角）不算；与列名只差繁简体或全角半角的（如 級別、
  Ｈ１）不认，报错问“列名 級別 是否应为 级别？”。其他列（如坝名）原样带到
  输出。空行跳过：什么都没有的行，和每格都空着或只有空格的行（Excel 为设了格式
  的空行写的 ,,,,）。
  每个字段必须恰好是一个数，按窗口的读法（可有空格，可用全角数字），
  不能为空，数后不能有别的文字。
  另可有以下可选列（同样按列名找，区分大小写，顺序不限），供计算书校核之用；
  格子为空或只有空格表示未给出，相应的校核注明“未校核”，既不算通过也不算警告：
)" + optionalColumnList() +
           R"(  可选列的数按同样的读法读；值不合要求时该行出错，error 列指明哪一列，
  如 )" + optionalReasonExample() +
           R"(。可选列也原样带到输出；表中没有别的名称列时，
  计算书以工况列作各页的名称。库水位骤降是非稳定渗流，本法不算，计算书注明。

输出
  先是输入的各列，与输入一字不差；其后加 )" +
           std::to_string(kDerivedColumnNames.size()) + R"( 列：
)" + derivedColumnList() +
           R"(        （数值写成能读回同一数值的最短形式；Q 与窗口“渗流量 Q”框所示相同，
        至多四位小数）
    error  空；或运行时错误的编号和说明，如 “11 除数为零”、“6 溢出”；
           或读数错误，指明哪一列，如 “m1 列不是数字”、“k 列为空”、
           )" +
           optionalReasonExample() + R"(
  出错的行照样输出，)" +
           valueColumnNames() + R"( 这些列留空，其余行照常计算。
  行序与输入相同。行尾与输入表头的行尾相同。编码与输入相同：GBK 的表，
  error 列也写成 GBK；UTF-16 的表，结果也是同一字节序的 UTF-16；输入带字节
  顺序标记，输出也带。
  表中有 实测渗流量 列（量水堰实测的全坝渗流量，L/s）时，error 前另加：
    k反算     由实测渗流量反算的渗透系数 k × 实测渗流量 ÷ Q（10^-8 m/s）；
              实测渗流量等于算出的 Q 时恰好等于 k
    k反算FEM  （带 --fem 时）同样由有限元的 QFEM 反算
  该行未给实测渗流量、Q 不大于零或有限元校核未做时留空。

选项
)" + std::string(kOutputOption) +
           R"(  --sheet SHEET        另把计算书写到文件 SHEET（HTML，用浏览器打开、打印）：
                       每个工况一页 A4，列出输入、各中间量及其公式、q 与 Q、
                       校核、浸润线表、按比例绘制的坝体断面图和计算结论；
                       多个工况时，首页按工程汇总，各工程分别定出控制工况。
                       出错的行列出输入和错误。页眉是该行第一个程序不读的列
                       （既非计算量也非可选列）的内容，没有这样的列时用工况列
                       或工况序号；超过 )" +
           std::to_string(sheet::kLongestShownText) +
           R"( 个字符的名称只列出开头并注明。
                       与 -o 一样要么完整，要么不动。工况最多 )" +
           std::to_string(kMostSheetCases) + R"( 个，
                       超过时什么都不写，退出状态 2
  --fem                有限元校核：对公式算出 Q 的每一行，另用有限元法（固定
                       网格，按压力取饱和或残余渗透系数，下游边界在下游水位
                       以上为可能的逸出面；均质各向同性坝体，不透水地基，排水
                       体视为完全透水）解同一断面的稳定渗流，在 Q 与 error 之间
                       加六列：
                         qFEM      有限元单宽渗流量（10^-8 m^2/s）
                         QFEM      有限元渗流量 L·qFEM
                                   （10^-8 m^3/s，与 Q 同单位）
                         偏差%     公式的偏差 (Q − QFEM) ÷ QFEM × 100
                         yExitFEM  出逸点高出地基的高度（m），在排水体上游
                                   坡面或下游坝坡上
                         JExitFEM  出逸处的最大渗透比降
                         femError  空；或有限元校核未做的原因
                       数值写成能读回同一数值的最短形式。Q 是计算结果，有限元
                       解只是校核。校核未做的行（如无渗流、坝长为零、库水位不
                       低于坝顶）前五列留空，原因写在 femError 列；error 列只
                       写公式的错误，退出状态不受影响。小结另写有限元校核未做
                       几个
  --observed READINGS  测压管实测水位表（渗流安全评价）：与工况表同样的 CSV
                       （--tsv 时同为制表符分隔），UTF-8 或 GBK 自动识别。
                       一行一个读数，列为：工况标签（与工况表工况名称列的内容
                       相同，即第一个不是下列各列的列）、测点（测压管编号）、
                       x（距上游坝脚的水平距离，m），及 水位（高程，m，该工况
                       须有 底高程）或 水位高（高出坝基面的高度，m），二者填一。
                       一个工况可有零个或多个读数。计算书该工况页加“实测对比”
                       一节：各读数与公式浸润线 y(x)、有限元浸润线（带 --fem）
                       之差，断面图上以 ▽ 标出各测点水位。标签在工况表中
                       找不到、x 不在断面内（0 至排水棱体顶的上游角点）、给了
                       水位 而工况没有 底高程 的读数，连同行号和原因报错，
                       整个运行停止，不写任何文件
  --encoding 编码      输入的编码，utf-8 或 gbk；输出用同一编码。默认：有 UTF-8
                       字节顺序标记，或开头 1 MiB 是合格的 UTF-8（纯 ASCII
                       也是），就是 UTF-8，否则是 GBK。哪一行不合所用的编码，
                       就报出哪一行
  --threads N          用 N 个线程计算；默认：输入是 1 MiB 以上的文件，或带
                       --fem 时用两个，否则一个。线程数不影响输出的任何一个字节
  -h, --help           显示本说明
  --version            显示版本号

)" + consoleNote() +
           R"(
退出状态
  0  每一行都算出了 Q
  1  有的行出错（所有行都已写出，原因在 error 列）
  2  用法错误或输入有问题：文件无法读取、缺少列、CSV 格式错误或编码不对（指明
     行号）、内存不足、计算书的工况太多等；原因写到标准错误，用 -o 或 --sheet
     时不写任何文件。只有计算书在最后一刻放不进它的位置时，-o 的结果已经写入，
     标准错误上说明
  算完一张表，最后在标准错误上写一行小结：共几个工况，算出几个，出错几个
  （带 --fem 时还有：有限元校核未做几个）。

示例
  veltrane-batch 工况.csv -o 结果.csv
  veltrane-batch 工况.csv -o 结果.csv --sheet 计算书.html
  veltrane-batch 工况.csv --fem --observed 测压管.csv -o 结果.csv \
      --sheet 计算书.html
    其中 工况.csv 有 实测渗流量 列（量水堰读数，L/s），结果在 error 前加
    k反算（及带 --fem 时的 k反算FEM，10^-8 m/s）；测压管.csv 形如
      工况,测点,x,水位,水位高
      正常蓄水位,P1,95,125.1,
      正常蓄水位,P2,120,,17.5
)";
}

}  // namespace veltrane::batch
