#include "imageserver/MethodFrame.h"
#include "imageserver/Methods.h"

namespace lumexa {

// The dispatch identifier is a method's place in this table, not the order
// of the names. Still to come, with their identifiers: imh03 (3), imh04 (4),
// imh08 (6), imh09 (7), imh05 (9), imh06 (10), imh11 (11), imh15 (15),
// imh16 (16), imh19 (19).
const platform::AutomationDispatcher& methodTable() {
    using enum ExceptionRule;
    static const platform::AutomationDispatcher table({
        method(1, "imh01", ErrorResult, &imh01),
        method(2, "imh02", ErrorResult, &imh02),
        method(5, "imh07", ErrorResult, &imh07),
        method(8, "imh10", KeepText, &imh10),
        method(12, "imh12", KeepText, &imh12),
        method(13, "imh13", ErrorResult, &imh13),
        method(14, "imh14", KeepText, &imh14),
        method(17, "imh17", ErrorResult, &imh17),
        method(18, "imh18", ErrorResult, &imh18),
    });
    return table;
}

} // namespace lumexa
