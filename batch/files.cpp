#include "batch/files.h"

#include <cerrno>
#include <system_error>

#include "batch/run_error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace veltrane::batch {
namespace {

namespace fs = std::filesystem;

std::FILE* openForReading(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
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
    file_ = openForReading(path);
    if (file_ == nullptr)
        throw RunError((errno == ENOENT ? "找不到输入文件 " : "无法打开输入文件 ") + name);
    if (fs::is_regular_file(path, error)) {
        const std::uintmax_t bytes = fs::file_size(path, error);
        if (!error) size_ = bytes;
    }
}

InputFile::~InputFile() { std::fclose(file_); }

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
