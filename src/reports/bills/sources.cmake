# Bills printing: the bill layouts, the statements of the bill windows, the per-client runs and
# the bill windows.
set(SOURCES
  bill_layouts.h bill_layouts.cpp
  bill_statements.h bill_statements.cpp
  client_runs.h client_runs.cpp
  bill_runs.h bill_runs.cpp
)
