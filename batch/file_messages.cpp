#include "batch/file_messages.h"

#include "batch/run_error.h"
#include "files/file_identity.h"

namespace veltrane::batch {

void raiseOnFailure(const files::Status& status) {
    if (!status.ok()) throw RunError(messageFor(status.error()));
}

void refuseResultsOverTable(const std::string& resultsUtf8, const std::string& tableUtf8) {
    if (files::sameFile(resultsUtf8, tableUtf8))
        throw RunError("结果表 " + resultsUtf8 + " 就是输入的表，写结果会把表替换掉；请删去或改名 " + resultsUtf8);
}

void refuseSheetThatIsTheTable(const std::string& sheetUtf8) {
    throw RunError("计算书 " + sheetUtf8 + " 就是输入的表，写计算书会把表替换掉；请另取一个文件名");
}

void refuseSheetOverTable(const std::string& sheetUtf8, const std::string& tableUtf8) {
    if (files::sameFile(sheetUtf8, tableUtf8)) refuseSheetThatIsTheTable(sheetUtf8);
}

void refuseSheetOverResults(const std::string& sheetUtf8, const std::string& resultsUtf8) {
    if (files::sameFile(sheetUtf8, resultsUtf8))
        throw RunError("计算书 " + sheetUtf8 + " 与输出文件 " + resultsUtf8 + " 是同一个文件；请另取一个文件名");
}

}  // namespace veltrane::batch
