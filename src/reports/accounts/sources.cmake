# The accounts reports: the report footer messages, the account-group picker and the opening
# balance creation, the day book and the age-wise debtor/creditor list.
set(SOURCES
  report_messages.h report_messages.cpp
  ReportMsg.h ReportMsg.cpp ReportMsg.ui
  account_groups_list.h account_groups_list.cpp
  acgrouphelp.h acgrouphelp.cpp acgrouphelp.ui
  CreateUpdateBal.h CreateUpdateBal.cpp CreateUpdateBal.ui
  day_book.h day_book.cpp
  DayBookfrm.h DayBookfrm.cpp DayBookfrm.ui
  ageing.h ageing.cpp
  AgeDCListFrm2.h AgeDCListFrm2.cpp AgeDCListFrm2.ui
)
