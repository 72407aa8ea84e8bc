#include "batch/batch_run.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/back_calculation_columns.h"
#include "batch/csv_reader.h"
#include "batch/quantity_columns.h"
#include "batch/result_table.h"
#include "batch/row_calculation.h"
#include "batch/run_error.h"
#include "batch/table_source.h"
#include "files/text_encoding.h"

namespace veltrane::batch {
namespace {

// Big enough that handing a batch between threads costs nothing next to computing it,
// small enough that the batches in flight stay a few megabytes.
constexpr std::size_t kRowsPerBatch = 4096;
// With the finite-element check a row takes tens of milliseconds, not a microsecond: a batch
// of this many rows keeps both threads busy on a table of a few hundred cases and lets the
// progress move about twice a second.
constexpr std::size_t kCheckedRowsPerBatch = 16;
constexpr std::size_t kTextPerBatch = std::size_t{512} << 10;
constexpr std::size_t kBatchesInFlight = 4;
// A batch that holds a row far longer than usual is written before the next batch is read,
// and gives its room back afterwards: a table of long rows takes a few times the longest
// row, not that many times each batch in flight.
constexpr std::size_t kTextInFlight = 2 * kBatchesInFlight * kTextPerBatch;
constexpr std::size_t kRoomKept = 8 * kTextPerBatch;

struct Table {
    QuantityColumns columns;
    TextEncoding encoding;
    std::span<RowWriter* const> writers;
    bool fem;
    ObservedReadings* readings;
};

struct PendingRow {
    std::size_t textBegin = 0;  // within Batch::text
    std::size_t textLength = 0;
    std::array<FieldSpan, kQuantityCount> quantities{};  // within the row's text
    std::array<FieldSpan, kOptionalCount> options{};     // where the table has the column
    FieldSpan label;                                     // when the table has a label column
    FieldSpan project;                                   // when the table has 工程
    std::span<const ObservedReading> readings;           // the piezometers the case's label names
    std::string failure;  // why the row fails before it is read: a cell it reads holds no number
    std::uint64_t sheetRow = 0;
};

// Rows as read, and what each writer made of them. Reused from batch to batch, so after the
// first few batches no row allocates anything.
struct Batch {
    std::string text;
    std::vector<PendingRow> rows;
    std::vector<std::string> rendered;  // one for each writer
    std::uint64_t failedRows = 0;
    std::uint64_t uncheckedRows = 0;
    std::uint64_t bytesRead = 0;
};

// What a thread computing rows reuses from row to row: room for the unescaped text of each
// field it reads, the row's case, and a renderer of each writer.
struct RowScratch {
    explicit RowScratch(const Table& table) {
        for (const RowWriter* writer : table.writers) renderers.push_back(writer->renderer());
    }
    std::array<std::string, kQuantityCount> fields;
    std::array<std::string, kQuantityCount> quantitiesUtf8;
    std::array<std::string, kOptionalCount> optionFields;  // in UTF-8
    std::string label;
    std::string project;
    std::string reason;
    core::ComputedCase computed{};
    fem::FemCheck fem{};
    std::vector<core::PiezometerReading> readings;
    std::vector<std::unique_ptr<RowRenderer>> renderers;
};

// The next record that is not a blank row.
bool nextRow(RecordSource& reader, Record& record) {
    while (reader.next(record))
        if (!isBlankRow(record, reader.encoding())) return true;
    return false;
}

std::string_view asUtf8(std::string_view value, TextEncoding encoding, std::string& scratch);

// Whether the run reads a field: one of the ten, or an optional column.
bool isRead(const QuantityColumns& columns, std::size_t field) {
    return std::find(columns.column.begin(), columns.column.end(), field) != columns.column.end() ||
           std::find(columns.optional.begin(), columns.optional.end(), field) != columns.optional.end();
}

bool readBatch(RecordSource& reader, Record& record, const Table& table, Batch& batch) {
    batch.text.clear();
    batch.rows.clear();
    const std::size_t rowsPerBatch = table.fem ? kCheckedRowsPerBatch : kRowsPerBatch;
    while (batch.rows.size() < rowsPerBatch && batch.text.size() < kTextPerBatch && nextRow(reader, record)) {
        if (record.fields.size() != table.columns.columnCount)
            throw TableError(record.line, "有 " + std::to_string(record.fields.size()) + " 个字段，而表头有 " +
                                              std::to_string(table.columns.columnCount) + " 个");
        PendingRow& row = batch.rows.emplace_back();
        row.sheetRow = record.sheetRow;
        row.textBegin = batch.text.size();
        row.textLength = record.text.size();
        for (std::size_t i = 0; i < kQuantityCount; ++i) row.quantities[i] = record.fields[table.columns.column[i]];
        for (std::size_t i = 0; i < kOptionalCount; ++i)
            if (table.columns.optional[i] != kNoColumn) row.options[i] = record.fields[table.columns.optional[i]];
        if (table.columns.label != kNoColumn) row.label = record.fields[table.columns.label];
        if (table.columns.project != kNoColumn) row.project = record.fields[table.columns.project];
        // Claimed here, on the reading thread, in table order.
        if (table.readings != nullptr && table.columns.label != kNoColumn) {
            std::string field, utf8;
            row.readings =
                table.readings->claim(asUtf8(fieldValue(record.text, row.label, field), table.encoding, utf8));
        }
        for (const FieldFailure& failure : record.failures)
            if (isRead(table.columns, failure.field)) {
                row.failure = failure.reason;
                break;
            }
        batch.text += record.text;
    }
    batch.bytesRead = reader.bytesConsumed();
    return !batch.rows.empty();
}

// A field's value in UTF-8, converted when the table is GBK: "非常" and full-width "３３" read
// the same in either.
std::string_view asUtf8(std::string_view value, TextEncoding encoding, std::string& scratch) {
    if (encoding == TextEncoding::Utf8 || files::isPlainAscii(value)) return value;
    scratch = files::utf8FromGbk(value);
    return scratch;
}

void computeBatch(const Table& table, Batch& batch, RowScratch& scratch) {
    batch.rendered.resize(table.writers.size());
    for (std::size_t w = 0; w < table.writers.size(); ++w) {
        batch.rendered[w].clear();
        scratch.renderers[w]->reserve(batch.rendered[w], batch.text.size(), batch.rows.size());
    }
    batch.failedRows = 0;
    batch.uncheckedRows = 0;
    for (const PendingRow& pending : batch.rows) {
        ComputedRow row;
        row.text = std::string_view(batch.text.data() + pending.textBegin, pending.textLength);
        row.sheetRow = pending.sheetRow;
        // The writers get the fields as the table has them; the number reader gets them in UTF-8.
        QuantityTexts quantities{};
        for (std::size_t i = 0; i < kQuantityCount; ++i) {
            row.quantities[i] = fieldValue(row.text, pending.quantities[i], scratch.fields[i]);
            quantities[i] = asUtf8(row.quantities[i], table.encoding, scratch.quantitiesUtf8[i]);
        }
        OptionTexts options{};
        for (std::size_t i = 0; i < kOptionalCount; ++i)
            if (table.columns.optional[i] != kNoColumn) {
                std::string& field = scratch.optionFields[i];
                options[i] = asUtf8(fieldValue(row.text, pending.options[i], field), table.encoding, field);
            }
        if (table.columns.label != kNoColumn) row.label = fieldValue(row.text, pending.label, scratch.label);
        if (table.columns.project != kNoColumn) row.project = fieldValue(row.text, pending.project, scratch.project);
        if (pending.failure.empty()) {
            row.computed = calculateRow(quantities, options, scratch.computed, scratch.reason);
        } else {
            row.computed = false;
            scratch.reason = pending.failure;
        }
        if (row.computed)
            row.result = &scratch.computed;
        else
            row.reason = scratch.reason;
        if (row.computed && !pending.readings.empty()) {
            table.readings->place(pending.readings, scratch.computed, scratch.readings);
            row.readings = scratch.readings;
        }
        if (row.computed && table.fem) {
            scratch.fem = fem::checkWithFem(scratch.computed.fields);
            row.fem = &scratch.fem;
            if (scratch.fem.error != fem::FemError::None) ++batch.uncheckedRows;
        }
        if (!row.computed) ++batch.failedRows;
        for (std::size_t w = 0; w < table.writers.size(); ++w) scratch.renderers[w]->render(row, batch.rendered[w]);
    }
}

// Threads that compute the batches handed to them, in any order; the caller collects each
// batch by its slot, in the order it handed them over.
class ComputeThreads {
public:
    ComputeThreads(unsigned count, const Table& table, std::vector<Batch>& slots)
        : table_(table), slots_(slots), done_(slots.size(), false) {
        // Each thread's scratch is made here, where running out of memory is the caller's to report.
        scratches_.reserve(count);
        for (unsigned i = 0; i < count; ++i) scratches_.emplace_back(table);
        threads_.reserve(count);
        try {
            for (RowScratch& scratch : scratches_) threads_.emplace_back([this, &scratch] { work(scratch); });
        } catch (const std::system_error&) {
            // The system gives no further thread (too many processes, no room for a stack): the
            // run goes on with those it gave, or on the caller's thread alone.
        } catch (...) {
            stop();  // no memory: end those already started
            throw;
        }
    }

    bool running() const { return !threads_.empty(); }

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

    void work(RowScratch& scratch) {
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
    std::vector<RowScratch> scratches_;
    std::vector<std::thread> threads_;
};

}  // namespace

unsigned computeThreadsFor(std::uint64_t tableBytes, bool fem) {
    constexpr std::uint64_t kWorthTwoThreads = std::uint64_t{1} << 20;
    if (tableBytes < kWorthTwoThreads && !fem) return 1;
    return std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
}

RunSummary runBatch(ByteSource& source, std::span<RowWriter* const> writers, const RunOptions& options,
                    ProgressListener* progress) {
    const std::unique_ptr<RecordSource> opened = openTable(source, options.delimiter, options.encoding);
    RecordSource& reader = *opened;
    Record record;
    if (!nextRow(reader, record)) throw RunError("输入是空的：第一行应是列名（" + quantitySymbols() + " 等）");
    const Table table{findQuantityColumns(record, reader.encoding()), reader.encoding(), writers, options.fem,
                      options.readings};
    const TableHeader header{
        record.text,
        reader.hadByteOrderMark(),
        {options.delimiter, record.lineEnd.empty() ? "\n" : record.lineEnd, reader.encoding(), reader.utf16Order()},
        table.columns.optional[measuredDischargeOption()] != kNoColumn,
    };
    for (RowWriter* writer : writers) writer->begin(header);

    RunSummary summary;
    summary.sheetName = reader.sheetName();
    const auto deliver = [&](Batch& batch) {
        for (std::size_t w = 0; w < writers.size(); ++w) writers[w]->write(batch.rendered[w]);
        summary.rows += batch.rows.size();
        summary.failedRows += batch.failedRows;
        summary.uncheckedRows += batch.uncheckedRows;
        if (progress != nullptr) progress->advanced(summary.rows, batch.bytesRead);
        if (batch.text.capacity() > kRoomKept) std::string().swap(batch.text);
        for (std::string& rendered : batch.rendered)
            if (rendered.capacity() > kRoomKept) std::string().swap(rendered);
    };

    // Batch n lives in slot n mod kBatchesInFlight; a slot is read into again only after
    // its previous batch was written, which keeps the output in input order.
    std::vector<Batch> slots(kBatchesInFlight);
    std::optional<ComputeThreads> started;
    if (options.computeThreads > 1) started.emplace(options.computeThreads, table, slots);
    if (!started || !started->running()) {
        Batch& batch = slots.front();
        RowScratch scratch(table);
        while (readBatch(reader, record, table, batch)) {
            computeBatch(table, batch, scratch);
            deliver(batch);
        }
        if (options.readings) options.readings->refuseUnclaimed();
        return summary;
    }

    ComputeThreads& threads = *started;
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
    if (options.readings) options.readings->refuseUnclaimed();
    return summary;
}

RunSummary runBatch(ByteSource& source, ByteSink& sink, const RunOptions& options, ProgressListener* progress) {
    ResultTable table(sink, options.fem);
    RowWriter* const writers[] = {&table};
    return runBatch(source, writers, options, progress);
}

}  // namespace veltrane::batch
