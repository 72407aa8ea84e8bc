#include "batch/files.h"

#include <cerrno>
#include <system_error>

#include "batch/run_error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;

std::FILE* openFile(const fs::path& path, bool forWriting) {
#ifdef _WIN32
    return _wfopen(path.c_str(), forWriting ? L"wb" : L"rb");
#else
    return std::fopen(path.c_str(), forWriting ? "wb" : "rb");
#endif
}

fs::path temporaryBeside(const fs::path& target) {
#ifdef _WIN32
    const int process = _getpid();
#else
    const int process = static_cast<int>(getpid());
#endif
    fs::path temporary = target;
    temporary += ".";
    temporary += std::to_string(process);
    temporary += ".tmp";
    return temporary;
}

bool replaceFile(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

fs::path pathFromUtf8(const std::string& name) {
    return fs::path(std::u8string(name.begin(), name.end()));
}

std::size_t StreamSource::read(char* data, std::size_t size) {
    const std::size_t got = std::fread(data, 1, size, file_);
    if (got == 0 && std::ferror(file_)) throw RunError("读取 " + name_ + " 时出错");
    return got;
}

void StreamSink::write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) throw RunError("写入 " + name_ + " 时出错");
}

InputFile::InputFile(const std::string& name) : StreamSource(nullptr, "输入文件 " + name) {
    const fs::path path = pathFromUtf8(name);
    std::error_code error;
    if (fs::is_directory(path, error)) throw RunError("输入文件 " + name + " 是一个目录");
    file_ = openFile(path, false);
    if (file_ == nullptr)
        throw RunError((errno == ENOENT ? "找不到输入文件 " : "无法打开输入文件 ") + name);
    if (fs::is_regular_file(path, error)) {
        const std::uintmax_t bytes = fs::file_size(path, error);
        if (!error) size_ = bytes;
    }
}

InputFile::~InputFile() { std::fclose(file_); }

OutputFile::OutputFile(const std::string& name)
    : StreamSink(nullptr, "输出文件 " + name), target_(pathFromUtf8(name)), temporary_(temporaryBeside(target_)) {
    std::error_code error;
    if (fs::is_directory(target_, error)) throw RunError("输出文件 " + name + " 是一个目录");
    file_ = openFile(temporary_, true);
    if (file_ == nullptr) throw RunError("无法在输出文件 " + name + " 所在的目录中写文件");
}

OutputFile::~OutputFile() {
    if (file_ == nullptr) return;  // committed
    std::fclose(file_);
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

void OutputFile::commit() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    std::error_code ignored;
    if (!closed) {
        fs::remove(temporary_, ignored);
        throw RunError("写入 " + name_ + " 时出错");
    }
    if (!replaceFile(temporary_, target_)) {
        fs::remove(temporary_, ignored);
        throw RunError("无法把结果改名为 " + name_);
    }
}

bool isTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

void useBinaryMode([[maybe_unused]] std::FILE* stream) {
#ifdef _WIN32
    _setmode(_fileno(stream), _O_BINARY);
#endif
}

}  // namespace veltrane::batch
