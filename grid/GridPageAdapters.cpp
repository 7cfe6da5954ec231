#include "grid/GridPageAdapters.h"

#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"
#include "grid/Dozudor.h"

void WindowGridStatus::SetStatusText(const std::string& text) { window_.SetStatusText(text); }

void WindowGridBusy::BeginBusy() { modMain::BeginBusy(window_); }

void WindowGridBusy::EndBusy() { modMain::EndBusy(window_); }

bool DozudorGridColorDialog::AddColor(int32_t Color) { return dialog_.AddColor(Color); }

void DozudorGridColorDialog::RemoveColor(int32_t Color) { dialog_.RemoveColor(Color); }
