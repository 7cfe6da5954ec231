#pragma once

#include "core/model/SortedKeyIndex.h"
#include "core/model/ValueTable.h"
#include "core/model/Variant.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace storefile {
class TableReader;
}

// The keyed store: a table of named entries, each holding Columns() values
// of any type, walked in name order by position 0..VariableCount() and saved
// to and read from a store file as a whole.
//
// Names are trimmed of spaces and keep their spelling; they match without
// regard to case over their first 64 characters (storekey). Every entry owns
// one row of the value table (column 0 its name, 1..Columns() its values);
// the row of a deleted entry is emptied and reused by the next new entry
// (the latest freed first). Value lists are indexed from 0 and must hold at
// least Columns() elements; they are never resized.
//
// Members that can fail keep Error()/ErrorText() and return false (see each);
// the others raise RunTimeError to the caller.
class clsMemMan : public core::Object {
public:
    clsMemMan(); // one value column

    int32_t Error() const { return error_; }
    const std::string& ErrorText() const { return errorText_; }
    // Top of the stack of freed rows; -1 when no row is free.
    int32_t DeletedEntries() const { return static_cast<int32_t>(freeRows_.size()) - 1; }
    // True once a value was stored since the last Columns assignment.
    bool IsDirty() const { return isDirty_; }
    // Number of entries minus one; -1 when empty.
    int32_t VariableCount() const { return index_.size() - 1; }

    // Copies the entry's values into varValue[0..Columns()-1]. False when the
    // store is empty or the entry absent (varValue untouched). A list shorter
    // than Columns() is filled as far as it goes, then gives false with
    // Error() Subscript out of range.
    bool GetVariable(std::string_view strVariable, std::vector<core::Variant>& varValue);
    // The same, moving the values out rather than copying them: the entry
    // stays, its values empty. For a store read to be taken apart, whose
    // values may be pictures of tens of megabytes.
    bool TakeVariable(std::string_view strVariable, std::vector<core::Variant>& varValue);
    // The entry's first value as text; "" when absent. Meant for one-column
    // stores: with more columns Error() is left at Subscript out of range.
    std::string GetVariableEx(std::string_view strVariable);
    // SetVariable with the one text; raises Subscript out of range, storing
    // nothing, when the store has more than one column.
    bool SetVariableEx(std::string_view strVariable, const std::string& strVarValue);
    // 0 when the entry exists; else -1 when the last entry the binary search
    // probed sorts below the name, 1 when above (-1 for an empty store).
    int16_t FindVariable(std::string_view strVariable);
    // The entry's position in name order; -1 when absent.
    int32_t GetVariableIndex(std::string_view strVariable);
    bool DeleteVariable(std::string_view strVariable);
    // The name as given of the entry at the position; "" outside the range.
    std::string GetVariableByIndex(int32_t lngIndex);
    // The first value, as text, of the entry at the position; "" outside the
    // range. Raises Subscript out of range with more than one column.
    std::string GetValueByIndex(int32_t lngIndex);
    // The values of the entry at the position; false outside the range.
    // Raises Subscript out of range when varData is shorter than Columns().
    bool GetValuesByIndex(int32_t lngIndex, std::vector<core::Variant>& varData);
    // The values of the entry at the position where the store holds them,
    // Columns() of them; empty outside the range. Valid until the store
    // changes. For reading a large store's entries, pictures among them,
    // without a copy of each.
    std::span<const core::Variant> ValuesAtIndex(int32_t lngIndex) const;
    // Stores varValue[0..Columns()-1] under the name, replacing the values of
    // an existing entry (which keeps its first spelling) or inserting a new
    // one. Object references are kept as references, other values copied.
    // Raises Subscript out of range, changing nothing, for a shorter list.
    bool SetVariable(std::string_view strVariable, const std::vector<core::Variant>& varValue);
    // The same, taking the values over rather than copying them: a document's
    // picture may be tens of megabytes.
    bool SetVariable(std::string_view strVariable, std::vector<core::Variant>&& varValue);

    int32_t Columns() const { return columns_; }
    // Sets the number of value columns and empties the store; clears
    // IsDirty, keeps Error. Raises Subscript out of range below 0.
    void Columns(int32_t lngNumColumns);

    // Rebuilds the store without freed rows, entries keeping their names and
    // values; false for an empty store.
    bool Reorganize();

    // Writes the store file (freed rows included) to a temporary file beside
    // the target and renames it over the target. Fails without touching the
    // file when the store holds an object reference. betweenPieces, when
    // given, runs before each piece of at most CachePieceBytes is written
    // and before the file replaces the target: what it throws (a job that is
    // to stop) ends the write there, the target as it was, and goes on to
    // the caller.
    static constexpr size_t CachePieceBytes = size_t{4} << 20;
    bool Cache(const std::string& strName, const std::function<void()>& betweenPieces = {});
    // Replaces the content with the store file; a path that names no file
    // gives an empty store of one column and true. Rows whose name cell is
    // empty (freed rows) are skipped. A file whose first value is no table
    // gives false with Error() 0; a damaged or unreadable file gives false
    // with Error() set and an empty store of one column. The file is only
    // read. betweenPieces, when given, runs before each row is read and
    // between the pieces of a long text (a picture; storefile::readRow):
    // what it throws (a job that is to stop) ends the read there, with an
    // empty store of one column, and goes on to the caller.
    bool Restore(const std::string& strName, const std::function<void()>& betweenPieces = {});

    // Whether the trimmed, lower-cased name starts with a letter a-z, holds
    // only a-z, 0-9, "_", "¬", "£" and "€", and is no longer than length
    // characters; a length below 8 or above 64 is first set to 64.
    bool IsValidName(std::string_view VariableName, int32_t& length);

private:
    size_t width() const { return static_cast<size_t>(columns_) + 1; }
    core::Variant* row(int32_t r) { return table_.row(static_cast<size_t>(r)); }
    const core::Variant* row(int32_t r) const { return table_.row(static_cast<size_t>(r)); }

    void ClearError();
    void recordError(int number, const std::string& description);
    template <typename Action>
    bool catchingErrors(Action&& action);

    SortedKeyIndex::Probe Search(std::string_view name) const;
    // The row of the named entry, inserting the entry when it is new.
    int32_t rowFor(std::string_view name);
    // The values of the entry to set from a list of that many values,
    // inserting the entry when it is new; raises Subscript out of range,
    // changing nothing, for a shorter list.
    core::Variant* valuesToSet(std::string_view name, size_t given);
    int32_t InsertAt(int32_t position, std::string_view trimmedName, std::string_view key);
    // Takes the next row of the table, RowCount + 1.
    int32_t newRow();
    // Copies the row's values into values, or moves them out.
    void LoadRow(int32_t r, std::vector<core::Variant>& values, bool moveOut = false);
    bool loadVariable(std::string_view strVariable, std::vector<core::Variant>& varValue, bool moveOut);
    void storeNamedRow(std::span<core::Variant> source);
    // Filling a whole store from a table of rows: each row appended in
    // order, then all indexed at once, sorting a single time.
    void appendNamedRow(SortedKeyIndex::Batch& batch, std::span<core::Variant> source);
    // The same for the rows of a store file, read straight into their place.
    // Restore's reading of the file, which throws where Restore records.
    bool restoreFile(const std::string& strName, const std::function<void()>& betweenPieces);
    void appendRowsOf(storefile::TableReader& table, SortedKeyIndex::Batch& batch,
                      const std::function<void()>& betweenPieces);
    void keyAppendedRow(SortedKeyIndex::Batch& batch, core::Variant& name);
    void indexAppendedRows(SortedKeyIndex::Batch batch);

    ValueTable table_; // at least row 0
    std::vector<int32_t> freeRows_;
    SortedKeyIndex index_;
    std::string errorText_;
    // The small fields together: a document keeps a store for every tile.
    int32_t columns_ = 0;
    int32_t rowCount_ = -1; // highest row ever taken
    int32_t error_ = 0;
    bool isDirty_ = false;
};
