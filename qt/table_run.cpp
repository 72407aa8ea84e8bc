#include "qt/table_run.h"

#include <QMetaObject>

namespace veltrane::qt {

TableRun::TableRun(const QString& table, TableRunHandlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {
    thread_ = std::thread([this, table = table.toStdString()] {
        batch::BesideSummary summary = batch::runTableBeside(table, *this);
        // Queued with this object as context: dropped when the window has let the run go.
        QMetaObject::invokeMethod(
            this, [this, summary = std::move(summary)] { handlers_.finished(summary); }, Qt::QueuedConnection);
    });
}

TableRun::~TableRun() {
    cancel();
    answerReplace(false);
    thread_.join();
}

void TableRun::answerReplace(bool replace) {
    const std::lock_guard lock(answerMutex_);
    if (!answer_) return;
    answer_->set_value(replace);
    answer_.reset();
}

bool TableRun::mayReplace(std::span<const std::string> existingUtf8) {
    std::future<bool> answered;
    {
        const std::lock_guard lock(answerMutex_);
        if (cancelled_) return false;
        answered = answer_.emplace().get_future();
    }
    QStringList existing;
    for (const std::string& name : existingUtf8) existing.push_back(QString::fromStdString(name));
    QMetaObject::invokeMethod(
        this, [this, existing] { handlers_.askReplace(existing); }, Qt::QueuedConnection);
    return answered.get();
}

void TableRun::progressed(double share) {
    QMetaObject::invokeMethod(
        this, [this, share] { handlers_.progressed(share); }, Qt::QueuedConnection);
}

}  // namespace veltrane::qt
