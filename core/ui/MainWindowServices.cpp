#include "core/ui/MainWindowServices.h"

#include "core/model/clsColorLookup.h"

namespace modMain {

int32_t ProgramGridLineColor() { return SharedColorLookup().HEXtoRGB("#aaaaaa"); }

} // namespace modMain
