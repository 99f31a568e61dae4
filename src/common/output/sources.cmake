set(SOURCES
  report_output.h report_output.cpp FrmMG13.h FrmMG13.cpp FrmMG13.ui
  sql_loader.h sql_loader.cpp
  mail_output.h mail_output.cpp
  spread.h spread.cpp
  export_schema.h export_schema.cpp
  client_runs.h client_runs.cpp
  client_run_progress.h client_run_progress.cpp
)
