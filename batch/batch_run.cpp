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
#include "batch/text_encoder.h"

namespace veltrane::batch {
namespace {

// Big enough that handing a batch between threads costs nothing next to computing it,
// small enough that the batches in flight stay a few megabytes.
constexpr std::size_t kRowsPerBatch = 4096;
constexpr std::size_t kTextPerBatch = std::size_t{512} << 10;
constexpr std::size_t kBatchesInFlight = 4;
// A batch that holds a row far longer than usual is written before the next batch is read,
// and gives its room back afterwards: a table of long rows takes a few times the longest
// row, not that many times each batch in flight.
constexpr std::size_t kTextInFlight = 2 * kBatchesInFlight * kTextPerBatch;
constexpr std::size_t kRoomKept = 8 * kTextPerBatch;
// The columns added to one row: four shortest doubles, the currency text, the error and
// their delimiters come to well under this.
constexpr std::size_t kDerivedBytesPerRow = 256;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Table {
    char delimiter;
    QuantityColumns columns;
    std::string_view lineEnd;  // the header's, for every line written
    TextEncoding encoding;     // the input's, for every line written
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

// What a thread computing rows reuses from row to row: room for the unescaped text of each
// quantity field, and the reasons for failure in the table's encoding.
struct RowScratch {
    explicit RowScratch(TextEncoding encoding) : encoder(encoding) {}
    std::array<std::string, kQuantityCount> fields;
    std::string reason;
    TextEncoder encoder;
};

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

void computeBatch(const Table& table, Batch& batch, RowScratch& scratch) {
    batch.output.clear();
    // All the room at once: growing by doubling would take twice the room of a very long row.
    batch.output.reserve(batch.text.size() + batch.rows.size() * kDerivedBytesPerRow);
    batch.failedRows = 0;
    for (const PendingRow& row : batch.rows) {
        const std::string_view text(batch.text.data() + row.textBegin, row.textLength);
        QuantityTexts quantities;
        for (std::size_t i = 0; i < kQuantityCount; ++i)
            quantities[i] = fieldValue(text, row.quantities[i], scratch.fields[i]);
        batch.output += text;
        const std::size_t derivedBegin = batch.output.size();
        if (!appendDerivedColumns(quantities, table.delimiter, batch.output)) {
            ++batch.failedRows;
            // The reason follows the five empty values and is written as the table's own text is.
            const std::size_t reasonBegin = derivedBegin + kDerivedColumnNames.size();
            scratch.reason.assign(batch.output, reasonBegin);
            batch.output.resize(reasonBegin);
            batch.output += scratch.encoder(scratch.reason);
        }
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
        RowScratch scratch(table_.encoding);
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
    CsvReader reader(source, options.delimiter, options.encoding);
    Record record;
    if (!reader.next(record)) throw RunError("输入是空的：第一行应是列名（" + quantitySymbols() + " 等）");
    const Table table{options.delimiter, findQuantityColumns(record), record.lineEnd.empty() ? "\n" : record.lineEnd,
                      reader.encoding()};

    std::string header;
    if (reader.hadByteOrderMark()) header += kByteOrderMark;  // spreadsheets read UTF-8 by it
    header += record.text;
    for (std::string_view name : kDerivedColumnNames) (header += options.delimiter) += name;
    header += table.lineEnd;
    raiseOnFailure(sink.write(header));

    RunSummary summary;
    const auto deliver = [&](Batch& batch) {
        raiseOnFailure(sink.write(batch.output));
        summary.rows += batch.rows.size();
        summary.failedRows += batch.failedRows;
        if (progress != nullptr) progress->advanced(summary.rows, batch.bytesRead);
        if (batch.text.capacity() > kRoomKept) std::string().swap(batch.text);
        if (batch.output.capacity() > kRoomKept) std::string().swap(batch.output);
    };

    if (options.computeThreads <= 1) {
        Batch batch;
        RowScratch scratch(table.encoding);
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
    std::size_t textInFlight = 0;
    const auto deliverOldest = [&] {
        const std::size_t slot = delivered % kBatchesInFlight;
        threads.collect(slot);
        textInFlight -= slots[slot].text.size();
        deliver(slots[slot]);
        ++delivered;
    };
    for (;;) {
        while (submitted - delivered == kBatchesInFlight || (submitted > delivered && textInFlight > kTextInFlight))
            deliverOldest();
        const std::size_t slot = submitted % kBatchesInFlight;
        if (!readBatch(reader, record, table, slots[slot])) break;
        textInFlight += slots[slot].text.size();
        threads.submit(slot);
        ++submitted;
    }
    while (delivered < submitted) deliverOldest();
    return summary;
}

}  // namespace veltrane::batch
