#include "imageserver/MethodFrame.h"
#include "imageserver/Methods.h"

namespace lumexa {

// The dispatch identifier is a method's place in this table, not the order
// of the names.
const platform::AutomationDispatcher& methodTable() {
    using enum ExceptionRule;
    // clang-format off
    static const platform::AutomationDispatcher table({
        method(1, "imh01", ErrorResult, &imh01),
        method(2, "imh02", ErrorResult, &imh02),
        method(3, "imh03", ErrorResult, &imh03),
        method(4, "imh04", ErrorResult, &imh04),
        method(5, "imh07", ErrorResult, &imh07),
        method(6, "imh08", ErrorResult, &imh08),
        method(7, "imh09", ErrorResult, &imh09),
        method(8, "imh10", KeepText, &imh10),
        method(9, "imh05", ErrorResult, &imh05),
        method(10, "imh06", ErrorResult, &imh06),
        method(11, "imh11", ErrorResult, &imh11),
        method(12, "imh12", KeepText, &imh12),
        method(13, "imh13", ErrorResult, &imh13),
        method(14, "imh14", KeepText, &imh14),
        method(15, "imh15", ErrorResult, &imh15),
        method(16, "imh16", ErrorResult, &imh16),
        method(17, "imh17", ErrorResult, &imh17),
        method(18, "imh18", ErrorResult, &imh18),
        method(19, "imh19", ErrorResult, &imh19),
    });
    // clang-format on
    return table;
}

} // namespace lumexa
