// Peak memory of veltrane-batch on tables with very long records, next to the length of the
// longest record: the program itself is run on each generated file, and the kernel's count of
// its largest resident set is read when it ends. Usage: batch_memory PROGRAM.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMB = 1'000'000;
constexpr const char* kHeader = "case,H1,H2,Hd,m1,m2,h,m,b,k,L\n";
constexpr const char* kNumbers = ",30,5,33,3,2.5,8,1.5,2,100,200\n";

struct Table {
    const char* what;
    std::size_t longestRecord;
    std::vector<std::string> arguments;  // after the file's name
    // Writes the table's rows after the header.
    void (*rows)(std::ofstream& out);
};

void writeRepeated(std::ofstream& out, char c, std::size_t count) {
    const std::string block(kMB, c);
    for (std::size_t done = 0; done < count; done += kMB)
        out.write(block.data(), static_cast<std::streamsize>(std::min(kMB, count - done)));
}

// One case whose name, in quotes, is 60 MB long.
void oneLongCaseName(std::ofstream& out) {
    out << '"';
    writeRepeated(out, 'x', 60 * kMB);
    out << '"' << kNumbers;
}

// 40 cases, each named by 10 MB of text, as in a table that was pasted into a name column.
void fortyLongNames(std::ofstream& out) {
    for (int i = 0; i < 40; ++i) {
        writeRepeated(out, 'x', 10 * kMB);
        out << kNumbers;
    }
}

struct Run {
    double peakMB;
    int status;
};

// The program on the file, its rows thrown away, its messages shown.
Run runProgram(const char* program, const std::string& file, const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child == 0) {
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(nothing, STDOUT_FILENO);
        std::vector<char*> argv{const_cast<char*>(program), const_cast<char*>(file.c_str())};
        // SHEET and RESULT: files beside the table's.
        const std::string sheet = file + ".html";
        const std::string result = file + ".result.csv";
        for (const std::string& argument : arguments) {
            const std::string& given = argument == "SHEET" ? sheet : argument == "RESULT" ? result : argument;
            argv.push_back(const_cast<char*>(given.c_str()));
        }
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {static_cast<double>(usage.ru_maxrss) * 1024.0 / 1e6, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: batch_memory PROGRAM\n");
        return 2;
    }
    const std::vector<Table> tables = {
        {"1000 ordinary rows",
         34,
         {},
         [](std::ofstream& out) {
             for (int i = 0; i < 1000; ++i) out << "dam" << kNumbers;
         }},
        {"one row of 60 MB of commas", 60 * kMB, {}, [](std::ofstream& out) { writeRepeated(out, ',', 60 * kMB); }},
        {"a 60 MB case name, one thread", 60 * kMB, {"--threads", "1"}, oneLongCaseName},
        {"a 60 MB case name, two threads", 60 * kMB, {"--threads", "2"}, oneLongCaseName},
        {"four 30 MB case names among short rows, two threads",
         30 * kMB,
         {"--threads", "2"},
         [](std::ofstream& out) {
             for (int i = 0; i < 4; ++i) {
                 for (int k = 0; k < 5000; ++k) out << "dam" << kNumbers;
                 writeRepeated(out, 'x', 30 * kMB);
                 out << kNumbers;
             }
         }},
        {"a 70 MB row without quotes",
         70 * kMB,
         {},
         [](std::ofstream& out) {
             out << "dam";
             writeRepeated(out, 'x', 70 * kMB);
             out << kNumbers;
         }},
        {"a quote left open, 70 MB on",
         70 * kMB,
         {},
         [](std::ofstream& out) {
             out << "\"open" << kNumbers;
             writeRepeated(out, 'x', 70 * kMB);
         }},
        // The sheet keeps a few hundred bytes of each case, the label shortened, whatever the
        // row's length; the result table for standard output waits in memory until the case
        // count is known, while one for a file does not.
        {"--sheet, 40 cases named by 10 MB each, -o", 10 * kMB, {"--sheet", "SHEET", "-o", "RESULT"}, fortyLongNames},
        {"--sheet, 40 cases named by 10 MB each, stdout", 10 * kMB, {"--sheet", "SHEET"}, fortyLongNames},
    };

    const fs::path file = fs::temp_directory_path() / ("veltrane-batch-memory-" + std::to_string(getpid()) + ".csv");
    std::printf("%-52s %16s %14s %8s %6s\n", "table", "longest record", "peak memory", "ratio", "exit");
    for (const Table& table : tables) {
        {
            std::ofstream out(file, std::ios::binary);
            out << kHeader;
            table.rows(out);
        }
        std::fflush(stdout);
        const Run run = runProgram(argv[1], file.string(), table.arguments);
        char ratio[16] = "";
        if (table.longestRecord >= kMB)
            std::snprintf(ratio, sizeof ratio, "%.1fx", run.peakMB * 1e6 / static_cast<double>(table.longestRecord));
        std::printf("%-52s %13.1f MB %11.1f MB %7s %6d\n", table.what, static_cast<double>(table.longestRecord) / 1e6,
                    run.peakMB, ratio, run.status);
    }
    fs::remove(file);
    fs::remove(file.string() + ".html");
    fs::remove(file.string() + ".result.csv");
}
