#include "core/model/clsMemMan.h"

#include "core/model/StoreFile.h"
#include "core/model/StoreKey.h"
#include "platform/Files.h"
#include "platform/RunTimeError.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <utility>

using core::Variant;

namespace {

[[noreturn]] void raise(ErrorNumber number) { throw RunTimeError(number); }

RunTimeError fileAccessError(const std::string& reason) {
    return RunTimeError(ErrorNumber::PathFileAccessError,
                        standardErrorDescription(static_cast<int>(ErrorNumber::PathFileAccessError)) + ": " + reason);
}

// Which side a binary search over `count` sorted entries ends on for a key
// that belongs at `insertAt`: -1 when the last entry probed sorts below the
// key, 1 when above. The probe is the middle rounded half to even, so the
// answer does not depend on how the index is stored.
int16_t sideOfMissingKey(int32_t count, int32_t insertAt) {
    int32_t lo = 0, hi = count - 1;
    for (;;) {
        auto mid = static_cast<int32_t>(std::nearbyint(lo + (hi - lo) / 2.0));
        if (mid < insertAt) {
            if (mid == hi)
                return -1;
            lo = mid + 1;
        } else {
            if (mid == lo)
                return 1;
            hi = mid - 1;
        }
    }
}

} // namespace

clsMemMan::clsMemMan() { Columns(1); }

void clsMemMan::ClearError() {
    if (error_ != 0) {
        error_ = 0;
        errorText_.clear();
    }
}

void clsMemMan::recordError(int number, const std::string& description) {
    error_ = number;
    errorText_ = description;
}

template <typename Action>
bool clsMemMan::catchingErrors(Action&& action) {
    try {
        return action();
    } catch (const RunTimeError& e) {
        recordError(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        recordError(static_cast<int>(ErrorNumber::OutOfMemory),
                    standardErrorDescription(static_cast<int>(ErrorNumber::OutOfMemory)));
    }
    return false;
}

SortedKeyIndex::Probe clsMemMan::Search(std::string_view name) const {
    return index_.find(storekey::Key(storekey::trimSpaces(name)));
}

int32_t clsMemMan::rowFor(std::string_view name) {
    const std::string_view trimmed = storekey::trimSpaces(name);
    const storekey::Key key(trimmed);
    const SortedKeyIndex::Probe probe = index_.find(key);
    return probe.found ? index_.rowAt(probe.position) : InsertAt(probe.position, trimmed, key);
}

int32_t clsMemMan::newRow() {
    const int32_t r = rowCount_ + 1;
    if (static_cast<size_t>(r) >= table_.rows())
        table_.appendRows(1);
    rowCount_ = r;
    return r;
}

int32_t clsMemMan::InsertAt(int32_t position, std::string_view trimmedName, std::string_view key) {
    isDirty_ = true;
    int32_t r;
    if (!freeRows_.empty()) {
        r = freeRows_.back();
        freeRows_.pop_back();
    } else {
        r = newRow();
    }
    index_.insert(position, r, key);
    row(r)[0] = std::string(trimmedName);
    return r;
}

void clsMemMan::LoadRow(int32_t r, std::vector<Variant>& values, bool moveOut) {
    Variant* source = row(r);
    for (size_t c = 1; c < width(); ++c) {
        if (c - 1 >= values.size())
            raise(ErrorNumber::SubscriptOutOfRange);
        if (moveOut)
            values[c - 1] = std::exchange(source[c], Variant());
        else
            values[c - 1] = source[c];
    }
}

bool clsMemMan::GetVariable(std::string_view strVariable, std::vector<Variant>& varValue) {
    return loadVariable(strVariable, varValue, false);
}

bool clsMemMan::TakeVariable(std::string_view strVariable, std::vector<Variant>& varValue) {
    return loadVariable(strVariable, varValue, true);
}

bool clsMemMan::loadVariable(std::string_view strVariable, std::vector<Variant>& varValue, bool moveOut) {
    if (index_.size() == 0)
        return false;
    ClearError();
    return catchingErrors([&] {
        SortedKeyIndex::Probe probe = Search(strVariable);
        if (!probe.found)
            return false;
        LoadRow(index_.rowAt(probe.position), varValue, moveOut);
        return true;
    });
}

std::string clsMemMan::GetVariableEx(std::string_view strVariable) {
    ClearError();
    std::vector<Variant> value(1);
    GetVariable(strVariable, value);
    return value[0].toString();
}

bool clsMemMan::SetVariableEx(std::string_view strVariable, const std::string& strVarValue) {
    ClearError();
    return SetVariable(strVariable, {Variant(strVarValue)});
}

int16_t clsMemMan::FindVariable(std::string_view strVariable) {
    ClearError();
    if (index_.size() == 0)
        return -1;
    int16_t result = 0;
    catchingErrors([&] {
        SortedKeyIndex::Probe probe = Search(strVariable);
        result = probe.found ? 0 : sideOfMissingKey(index_.size(), probe.position);
        return true;
    });
    return result;
}

int32_t clsMemMan::GetVariableIndex(std::string_view strVariable) {
    ClearError();
    if (index_.size() == 0)
        return -1;
    int32_t result = 0;
    catchingErrors([&] {
        SortedKeyIndex::Probe probe = Search(strVariable);
        result = probe.found ? probe.position : -1;
        return true;
    });
    return result;
}

bool clsMemMan::DeleteVariable(std::string_view strVariable) {
    ClearError();
    if (index_.size() == 0)
        return false;
    return catchingErrors([&] {
        SortedKeyIndex::Probe probe = Search(strVariable);
        if (!probe.found)
            return false;
        freeRows_.reserve(freeRows_.size() + 1); // so nothing below can fail half-way
        int32_t r = index_.erase(probe.position);
        Variant* cells = row(r);
        for (size_t c = 0; c < width(); ++c)
            cells[c] = Variant();
        freeRows_.push_back(r);
        return true;
    });
}

std::string clsMemMan::GetVariableByIndex(int32_t lngIndex) {
    if (lngIndex < 0 || lngIndex > VariableCount())
        return "";
    ClearError();
    return row(index_.rowAt(lngIndex))[0].toString();
}

std::string clsMemMan::GetValueByIndex(int32_t lngIndex) {
    ClearError();
    if (lngIndex < 0 || lngIndex > VariableCount())
        return "";
    std::vector<Variant> value(1);
    LoadRow(index_.rowAt(lngIndex), value);
    return value[0].toString();
}

bool clsMemMan::GetValuesByIndex(int32_t lngIndex, std::vector<Variant>& varData) {
    if (lngIndex < 0 || lngIndex > VariableCount())
        return false;
    ClearError();
    LoadRow(index_.rowAt(lngIndex), varData);
    return true;
}

std::span<const Variant> clsMemMan::ValuesAtIndex(int32_t lngIndex) const {
    if (lngIndex < 0 || lngIndex > VariableCount())
        return {};
    return {row(index_.rowAt(lngIndex)) + 1, static_cast<size_t>(columns_)};
}

Variant* clsMemMan::valuesToSet(std::string_view name, size_t given) {
    ClearError();
    // Checked first, so that a short list leaves no half-written entry.
    if (given < static_cast<size_t>(columns_))
        raise(ErrorNumber::SubscriptOutOfRange);
    const int32_t r = rowFor(name);
    isDirty_ = true;
    return row(r);
}

bool clsMemMan::SetVariable(std::string_view strVariable, const std::vector<Variant>& varValue) {
    Variant* cells = valuesToSet(strVariable, varValue.size());
    for (size_t c = 1; c < width(); ++c)
        cells[c] = varValue[c - 1];
    return true;
}

bool clsMemMan::SetVariable(std::string_view strVariable, std::vector<Variant>&& varValue) {
    Variant* cells = valuesToSet(strVariable, varValue.size());
    for (size_t c = 1; c < width(); ++c)
        cells[c] = std::move(varValue[c - 1]);
    return true;
}

void clsMemMan::Columns(int32_t lngNumColumns) {
    if (lngNumColumns < 0)
        raise(ErrorNumber::SubscriptOutOfRange);
    std::optional<ValueTable> emptyRow;
    try {
        emptyRow.emplace(static_cast<size_t>(lngNumColumns) + 1);
    } catch (const std::bad_alloc&) {
        raise(ErrorNumber::OutOfMemory);
    }
    columns_ = lngNumColumns;
    table_ = std::move(*emptyRow);
    rowCount_ = -1;
    freeRows_ = {};
    index_.clear();
    isDirty_ = false;
}

// Makes the row an entry under the text of its column 0 with the values of
// columns 1..Columns(), moving them out; a row whose column 0 is empty is a
// freed row and is skipped.
void clsMemMan::storeNamedRow(std::span<Variant> source) {
    if (source[0].isEmpty())
        return;
    int32_t r = rowFor(source[0].toString());
    isDirty_ = true;
    Variant* cells = row(r);
    for (size_t c = 1; c < width(); ++c)
        cells[c] = std::move(source[c]);
}

// As storeNamedRow for a store being filled whole: the row becomes the next
// row of the table, its key waits for indexAppendedRows.
void clsMemMan::appendNamedRow(SortedKeyIndex::Batch& batch, std::span<Variant> source) {
    if (source[0].isEmpty())
        return;
    Variant* cells = row(newRow());
    for (size_t c = 0; c < width(); ++c)
        cells[c] = std::move(source[c]);
    keyAppendedRow(batch, cells[0]);
}

void clsMemMan::appendRowsOf(storefile::TableReader& table, SortedKeyIndex::Batch& batch,
                             const std::function<void()>& betweenPieces) {
    // Rows are given their places some thousands at a time, not one by one;
    // a freed row gives its place to the next row.
    constexpr size_t RowsAtATime = 4096;
    size_t r = static_cast<size_t>(rowCount_ + 1);
    for (uint32_t i = 0; i < table.rows(); ++i) {
        if (betweenPieces)
            betweenPieces();
        if (r >= table_.rows())
            table_.appendRows(std::min<size_t>(RowsAtATime, table.rows() - i));
        Variant* cells = row(static_cast<int32_t>(r));
        table.readRow(cells, betweenPieces);
        if (!cells[0].isEmpty()) {
            keyAppendedRow(batch, cells[0]);
            ++r;
        }
    }
    rowCount_ = static_cast<int32_t>(r) - 1;
    // What freed rows at the end left behind belongs to no row.
    table_.truncate(std::max<size_t>(r, 1));
    if (r == 0)
        std::fill(row(0), row(0) + width(), Variant());
}

// The name of the row just appended: most names are texts already trimmed,
// with nothing to copy.
void clsMemMan::keyAppendedRow(SortedKeyIndex::Batch& batch, Variant& name) {
    if (!name.isString())
        name = name.toString();
    std::string_view text = *name.get<std::string>();
    if (const std::string_view trimmed = storekey::trimSpaces(text); trimmed.size() != text.size()) {
        name = std::string(trimmed);
        text = *name.get<std::string>();
    }
    index_.addName(batch, text);
    isDirty_ = true;
}

// Rows sharing a key (only a damaged or hand-made file has them) are stored
// again one by one, so that they become one entry as SetVariable makes it:
// the first row's spelling and place, the last row's values.
void clsMemMan::indexAppendedRows(SortedKeyIndex::Batch batch) {
    if (index_.indexRows(std::move(batch)))
        return;
    ValueTable appended = std::move(table_);
    Columns(columns_);
    table_.reserve(appended.rows());
    for (size_t r = 0; r < appended.rows(); ++r)
        storeNamedRow(std::span(appended.row(r), width()));
}

bool clsMemMan::Reorganize() {
    if (index_.size() == 0)
        return false;
    ClearError();
    return catchingErrors([&] {
        ValueTable old = std::move(table_);
        const size_t liveRows = static_cast<size_t>(index_.size());
        uint64_t nameBytes = 0;
        for (size_t r = 0; r < old.rows(); ++r)
            if (const std::string* name = old.row(r)->get<std::string>())
                nameBytes += name->size();
        Columns(columns_);
        table_.reserve(liveRows);
        SortedKeyIndex::Batch batch;
        index_.reserve(batch, liveRows, nameBytes);
        for (size_t r = 0; r < old.rows(); ++r)
            appendNamedRow(batch, std::span(old.row(r), width()));
        indexAppendedRows(std::move(batch));
        return true;
    });
}

bool clsMemMan::Cache(const std::string& strName, const std::function<void()>& betweenPieces) {
    ClearError();
    return catchingErrors([&] {
        // Made with the first piece. A store that cannot be written (an
        // object reference in it) leaves the file alone: write refuses it
        // where it meets it, and the writer then drops what it was given.
        std::optional<platform::AtomicFileWriter> file;
        storefile::write(table_.pieces(), width(), [&](std::string_view chunk) {
            if (!file)
                file.emplace(strName);
            // A large text (a picture) comes as one chunk.
            do {
                if (betweenPieces)
                    betweenPieces();
                const std::string_view piece = chunk.substr(0, CachePieceBytes);
                if (!file->write(piece))
                    throw fileAccessError(file->error());
                chunk.remove_prefix(piece.size());
            } while (!chunk.empty());
        });
        if (betweenPieces)
            betweenPieces();
        if (!file || !file->commit())
            throw fileAccessError(file ? file->error() : "nothing to write");
        return true;
    });
}

bool clsMemMan::Restore(const std::string& strName, const std::function<void()>& betweenPieces) {
    ClearError();
    bool ok = false;
    try {
        ok = catchingErrors([&] { return restoreFile(strName, betweenPieces); });
    } catch (...) {
        Columns(1); // a read stopped part-way leaves no half-read document
        throw;
    }
    if (!ok && error_ != 0)
        Columns(1); // no half-read document
    return ok;
}

bool clsMemMan::restoreFile(const std::string& strName, const std::function<void()>& betweenPieces) {
    Columns(1);
    std::error_code ec;
    bool exists = std::filesystem::exists(strName, ec);
    if (ec)
        throw fileAccessError(ec.message());
    if (!exists)
        return true;
    const uintmax_t size = std::filesystem::file_size(strName, ec);
    if (ec)
        throw fileAccessError(ec.message());
    std::ifstream in(strName, std::ios::binary); // reading only: read-only documents open too
    if (!in)
        throw fileAccessError(std::strerror(errno));
    storefile::TableReader table(in, size);
    if (!table.isTable())
        return false;
    Columns(table.columns() - 1);
    // Room for every row, and every key, at once: a table grown row by row
    // would now and then hold its old and its new copy together. The names'
    // text is what is left of the file after every cell's two-byte tag and
    // each name's two-byte length.
    const uint64_t rows = table.rows(), cells = rows * width();
    table_.reserve(static_cast<size_t>(rows));
    const uint64_t notNames = storefile::HeadBytes + 2 * cells + 2 * rows;
    SortedKeyIndex::Batch batch;
    index_.reserve(batch, static_cast<size_t>(rows), size > notNames ? size - notNames : 0);
    appendRowsOf(table, batch, betweenPieces);
    indexAppendedRows(std::move(batch));
    return true;
}

bool clsMemMan::IsValidName(std::string_view VariableName, int32_t& length) {
    const std::string name = storekey::lowerCase(storekey::trimSpaces(VariableName));
    if (length < 8 || length > 64)
        length = 64;
    if (name.empty() || name.front() < 'a' || name.front() > 'z')
        return false;
    int32_t characters = 0;
    for (size_t position = 0; position < name.size(); ++characters) {
        storekey::Utf8Char c = storekey::nextUtf8Char(name, position);
        position += c.length;
        const bool allowed = c.valid && ((c.code >= 'a' && c.code <= 'z') || (c.code >= '0' && c.code <= '9') ||
                                         c.code == '_' || c.code == U'¬' || c.code == U'£' || c.code == U'€');
        if (!allowed)
            return false;
    }
    return characters <= length;
}
