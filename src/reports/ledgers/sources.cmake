# The financial ledger report: its layout, statement, per-client runs and window.
set(SOURCES
  finled.h finled.cpp
  financial_ledger.h financial_ledger.cpp
  Dialog1.h Dialog1.cpp Dialog1.ui
)
