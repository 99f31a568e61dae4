# The ledgers: the financial ledger report and the client ledger window, their layout,
# statements, per-client runs and sheet export.
set(SOURCES
  finled.h finled.cpp
  financial_ledger.h financial_ledger.cpp
  client_ledger.h client_ledger.cpp
  combined_ledger.h combined_ledger.cpp
  ledger_sheet.h ledger_sheet.cpp
  ledger_drill.h ledger_drill.cpp
  ledger_window.h ledger_window.cpp
  Dialog1.h Dialog1.cpp Dialog1.ui
  ClFinLed_New.h ClFinLed_New.cpp ClFinLed_New.ui
  ClFinLed_New_Cap.h ClFinLed_New_Cap.cpp ClFinLed_New_Cap.ui
)
