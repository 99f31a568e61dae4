# Bills printing: the bill layouts, the statements of the bill windows, the bill runs and
# the bill windows.
set(SOURCES
  bill_layouts.h bill_layouts.cpp
  bill_statements.h bill_statements.cpp
  bill_runs.h bill_runs.cpp
  bill_summary.h bill_summary.cpp
  day_summary.h day_summary.cpp
  combined_bill.h combined_bill.cpp
  cash_bill.h cash_bill.cpp
  bill_view.h bill_view.cpp
  report_logo.h report_logo.cpp
  output_menu.h output_menu.cpp
  FO_BILLS_FRM.h FO_BILLS_FRM.cpp FO_BILLS_FRM.ui
  bill_window.h bill_window.cpp
  cmtmbills.h cmtmbills.cpp cmtmbills.ui
  cmtmexp.h cmtmexp.cpp cmtmexp.ui
  opbill.h opbill.cpp opbill.ui
  OptExp.h OptExp.cpp OptExp.ui
  fosumm.h fosumm.cpp fosumm.ui
  DaySummFrm.h DaySummFrm.cpp DaySummFrm.ui
  Combills_FO.h Combills_FO.cpp Combills_FO.ui
  clfinled_combills.h clfinled_combills.cpp clfinled_combills.ui
  clfinled_MTMEXP.h clfinled_MTMEXP.cpp clfinled_MTMEXP.ui
)
