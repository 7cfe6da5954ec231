#include "grid/GridPageAdapters.h"

#include "core/ui/modMainMessages.h"
#include "grid/Dozudor.h"

void WindowGridBusy::BeginBusy() { modMain::BeginBusy(window_); }

void WindowGridBusy::EndBusy() { modMain::EndBusy(window_); }

bool DozudorGridColorDialog::AddColor(int32_t Color) { return dialog_.AddColor(Color); }

void DozudorGridColorDialog::RemoveColor(int32_t Color) { dialog_.RemoveColor(Color); }
