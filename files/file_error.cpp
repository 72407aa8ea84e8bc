#include "files/file_error.h"

namespace veltrane::files {
namespace {

// What failed, with the file's name in it.
std::string whatFailed(FileFailure failure, const std::string& name) {
    switch (failure) {
    case FileFailure::inputNotFound:
        return "找不到输入文件 " + name;
    case FileFailure::inputCannotOpen:
        return "无法打开输入文件 " + name;
    case FileFailure::inputIsFolder:
        return "输入文件 " + name + " 是一个目录";
    case FileFailure::inputReadFailed:
        return "读取 输入文件 " + name + " 时出错";
    case FileFailure::streamReadFailed:
        return "读取 " + name + " 时出错";
    case FileFailure::streamWriteFailed:
        return "写入 " + name + " 时出错";
    case FileFailure::outputNameEmpty:
        return "输出文件名是空的";
    case FileFailure::outputIsFolder:
        return "输出文件 " + name + " 是一个目录";
    case FileFailure::outputIsBlockDeviceOrSocket:
        return "输出文件 " + name + " 是块设备或套接字，不能写入";
    case FileFailure::outputNotRegularFile:
        return "输出文件 " + name + " 不是普通文件，不能把结果写在那里";
    case FileFailure::outputReadOnly:
        return "输出文件 " + name + " 是只读的，不能替换";
    case FileFailure::outputLinkLoop:
        return "输出文件 " + name + " 的符号链接绕成了圈";
    case FileFailure::outputLinkUnreadable:
        return "无法读取符号链接 " + name;
    case FileFailure::outputCannotOpen:
        return "无法打开输出文件 " + name;
    case FileFailure::outputCannotCreateBeside:
        return "无法在输出文件 " + name + " 所在的目录中写文件";
    case FileFailure::outputWriteFailed:
        return "写入输出文件 " + name + " 时出错";
    case FileFailure::outputCannotPlace:
        return "无法把结果放到输出文件 " + name + " 的位置";
    case FileFailure::scratchFailed:
        return "在临时文件夹中暂存结果时出错";
    case FileFailure::noRandomName:
        return "无法取得随机数来命名临时文件";
    case FileFailure::tooManyTemporaries:
        return "同时写的输出文件太多";
    }
    return name;
}

}  // namespace

std::string messageFor(const FileError& error) {
    std::string message = whatFailed(error.failure, error.name);
    if (!error.reason.empty()) (message += "：") += error.reason;
    if (!error.keptAs.empty()) (message += "。结果已留在同一目录中的 ") += error.keptAs;
    return message;
}

}  // namespace veltrane::files
