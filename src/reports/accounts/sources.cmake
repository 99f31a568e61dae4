# The accounts reports: the report footer messages.
set(SOURCES
  report_messages.h report_messages.cpp
  ReportMsg.h ReportMsg.cpp ReportMsg.ui
)
