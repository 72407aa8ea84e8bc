#include "batch/batch_run.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch/csv_reader.h"
#include "batch/quantity_columns.h"
#include "batch/row_calculation.h"
#include "batch/run_error.h"

namespace veltrane::batch {
namespace {

// Big enough that handing a batch between threads costs nothing next to computing it,
// small enough that the batches in flight stay a few megabytes.
constexpr std::size_t kRowsPerBatch = 4096;
constexpr std::size_t kTextPerBatch = std::size_t{512} << 10;
constexpr std::size_t kBatchesInFlight = 4;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Table {
    char delimiter;
    QuantityColumns columns;
    std::string_view lineEnd;  // the header's, for every line written
};

struct PendingRow {
    std::size_t textBegin = 0;  // within Batch::text
    std::size_t textLength = 0;
    std::array<FieldSpan, kQuantityCount> quantities{};  // within the row's text
};

// Rows as read, and their lines as written. Reused from batch to batch, so after the first
// few batches no row allocates anything.
struct Batch {
    std::string text;
    std::vector<PendingRow> rows;
    std::string output;
    std::uint64_t failedRows = 0;
    std::uint64_t bytesRead = 0;
};

// Room for the unescaped text of each quantity field, reused from row to row.
using FieldScratch = std::array<std::string, kQuantityCount>;

bool readBatch(CsvReader& reader, Record& record, const Table& table, Batch& batch) {
    batch.text.clear();
    batch.rows.clear();
    while (batch.rows.size() < kRowsPerBatch && batch.text.size() < kTextPerBatch && reader.next(record)) {
        if (record.fields.size() != table.columns.columnCount)
            throw TableError(record.line, "有 " + std::to_string(record.fields.size()) + " 个字段，而表头有 " +
                                              std::to_string(table.columns.columnCount) + " 个");
        PendingRow& row = batch.rows.emplace_back();
        row.textBegin = batch.text.size();
        row.textLength = record.text.size();
        for (std::size_t i = 0; i < kQuantityCount; ++i) row.quantities[i] = record.fields[table.columns.column[i]];
        batch.text += record.text;
    }
    batch.bytesRead = reader.bytesConsumed();
    return !batch.rows.empty();
}

void computeBatch(const Table& table, Batch& batch, FieldScratch& scratch) {
    batch.output.clear();
    batch.failedRows = 0;
    for (const PendingRow& row : batch.rows) {
        const std::string_view text(batch.text.data() + row.textBegin, row.textLength);
        QuantityTexts quantities;
        for (std::size_t i = 0; i < kQuantityCount; ++i)
            quantities[i] = fieldValue(text, row.quantities[i], scratch[i]);
        batch.output += text;
        if (!appendDerivedColumns(quantities, table.delimiter, batch.output)) ++batch.failedRows;
        batch.output += table.lineEnd;
    }
}

// Threads that compute the batches handed to them, in any order; the caller collects each
// batch by its slot, in the order it handed them over.
class ComputeThreads {
public:
    ComputeThreads(unsigned count, const Table& table, std::vector<Batch>& slots)
        : table_(table), slots_(slots), done_(slots.size(), false) {
        try {
            for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
        } catch (...) {
            stop();  // no memory or no thread left for the next one: end those already started
            throw;
        }
    }

    ~ComputeThreads() { stop(); }

    void submit(std::size_t slot) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(slot);
        }
        changed_.notify_all();
    }

    void collect(std::size_t slot) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return done_[slot] || failure_; });
        if (failure_) std::rethrow_exception(failure_);
        done_[slot] = false;
    }

private:
    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void work() {
        FieldScratch scratch;
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            const std::size_t slot = queue_.front();
            queue_.pop_front();
            lock.unlock();
            std::exception_ptr failure;
            try {
                computeBatch(table_, slots_[slot], scratch);
            } catch (...) {
                failure = std::current_exception();  // out of memory: the caller reports it
            }
            lock.lock();
            done_[slot] = true;
            if (failure) failure_ = failure;
            changed_.notify_all();
        }
    }

    const Table& table_;
    std::vector<Batch>& slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::size_t> queue_;
    std::vector<bool> done_;
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

RunSummary runBatch(ByteSource& source, ByteSink& sink, const RunOptions& options, ProgressListener* progress) {
    CsvReader reader(source, options.delimiter);
    Record record;
    if (!reader.next(record)) throw RunError("输入是空的：第一行应是列名（" + quantitySymbols() + " 等）");
    const Table table{options.delimiter, findQuantityColumns(record), record.endedWithCrLf ? "\r\n" : "\n"};

    std::string header;
    if (reader.hadByteOrderMark()) header += kByteOrderMark;  // spreadsheets read UTF-8 by it
    header += record.text;
    for (std::string_view name : kDerivedColumnNames) (header += options.delimiter) += name;
    header += table.lineEnd;
    sink.write(header);

    RunSummary summary;
    const auto deliver = [&](const Batch& batch) {
        sink.write(batch.output);
        summary.rows += batch.rows.size();
        summary.failedRows += batch.failedRows;
        if (progress != nullptr) progress->advanced(summary.rows, batch.bytesRead);
    };

    if (options.computeThreads <= 1) {
        Batch batch;
        FieldScratch scratch;
        while (readBatch(reader, record, table, batch)) {
            computeBatch(table, batch, scratch);
            deliver(batch);
        }
        return summary;
    }

    // Batch n lives in slot n mod kBatchesInFlight; a slot is read into again only after
    // its previous batch was written, which keeps the output in input order.
    std::vector<Batch> slots(kBatchesInFlight);
    ComputeThreads threads(options.computeThreads, table, slots);
    std::uint64_t submitted = 0;
    std::uint64_t delivered = 0;
    const auto deliverOldest = [&] {
        const std::size_t slot = delivered % kBatchesInFlight;
        threads.collect(slot);
        deliver(slots[slot]);
        ++delivered;
    };
    for (;;) {
        if (submitted - delivered == kBatchesInFlight) deliverOldest();
        const std::size_t slot = submitted % kBatchesInFlight;
        if (!readBatch(reader, record, table, slots[slot])) break;
        threads.submit(slot);
        ++submitted;
    }
    while (delivered < submitted) deliverOldest();
    return summary;
}

}  // namespace veltrane::batch
