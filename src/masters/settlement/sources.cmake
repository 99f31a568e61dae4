set(SOURCES
  settlement_number.cpp settlement_number.h
  working_days.cpp working_days.h
  settlement_schedule.cpp settlement_schedule.h
  settlement_types.cpp settlement_types.h
  calendar_import.cpp calendar_import.h
  holidays.cpp holidays.h
  schedule_print.cpp schedule_print.h
  settqq.cpp settqq.h settqq.ui
  settq.cpp settq.h settq.ui
  settype.cpp settype.h settype.ui
  setthelp.cpp setthelp.h setthelp.ui
  FrmSETP.cpp FrmSETP.h FrmSETP.ui
  FrmSettleMentPrint.cpp FrmSettleMentPrint.h FrmSettleMentPrint.ui
  rev_sett.cpp rev_sett.h rev_sett.ui
  Holiday.cpp Holiday.h Holiday.ui
  HolidayHelp.cpp HolidayHelp.h HolidayHelp.ui
)
