/*
 * Restores a document store and checks its kind; every failure leaves through one helper that
 * fills the optional reason and returns false. The header is looked at only once the restore has
 * ended without an error.
 */
#include "core/services/DocumentStore.h"

#include "core/model/clsMemMan.h"

#include <vector>

namespace modMain {

namespace {

bool refuse(std::string* reason, std::string text) {
    if (reason)
        *reason = std::move(text);
    return false;
}

} // namespace

bool RestoreDocument(clsMemMan& store, const std::string& path, std::string_view kind, std::string* reason,
                     const std::function<void()>& beforeRow) {
    // A file that is no table restores as false with no error number: that is
    // a failure too.
    if (!store.Restore(path, beforeRow) || store.Error() != 0)
        return refuse(reason, store.ErrorText().empty() ? "The file is not a document store." : store.ErrorText());
    return IsDocumentOfKind(store, kind, reason);
}

bool IsDocumentOfKind(clsMemMan& store, std::string_view kind, std::string* reason) {
    if (store.VariableCount() < 0)
        return refuse(reason, "The document is empty.");
    // One element per column, as GetVariable fails on a shorter list.
    std::vector<core::Variant> header(static_cast<size_t>(store.Columns()));
    if (!store.GetVariable(DocumentHeaderEntry, header))
        return refuse(reason, "The document has no header.");
    // A store of no columns has no first value, so the pointer stays null and the kind check
    // fails.
    const core::Variant* first = header.empty() ? nullptr : &header.front();
    if (!first || !first->isString() || first->text() != kind)
        return refuse(reason, "The document is not a " + std::string(kind) + ".");
    return true;
}

} // namespace modMain
