#pragma once
// A table run beside its table on a thread of its own, so that the window stays usable. What
// the run asks and tells arrives on the window's thread through the handlers; the question
// whether to replace existing files waits there for answerReplace().

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "batch/table_beside.h"

namespace veltrane::qt {

struct TableRunHandlers {
    std::function<void(const QStringList& existing)> askReplace;  // answer with answerReplace()
    std::function<void(double share)> progressed;
    std::function<void(const batch::BesideSummary& summary)> finished;
};

class TableRun final : public QObject, private batch::TableBesideListener {
public:
    TableRun(const QString& table, TableRunHandlers handlers, QObject* parent);
    // Cancels a run still going and waits until its thread has left no file behind.
    ~TableRun() override;
    TableRun(const TableRun&) = delete;
    TableRun& operator=(const TableRun&) = delete;

    void answerReplace(bool replace);
    void cancel() { cancelled_ = true; }

private:
    bool mayReplace(std::span<const std::string> existingUtf8) override;
    void progressed(double share) override;
    bool cancelRequested() override { return cancelled_; }

    TableRunHandlers handlers_;
    std::atomic<bool> cancelled_ = false;
    std::mutex answerMutex_;
    std::optional<std::promise<bool>> answer_;
    std::thread thread_;
};

}  // namespace veltrane::qt
