set(SOURCES
  contract_masters.h contract_masters.cpp
  picker_queries.h picker_queries.cpp
  closing_rates.h closing_rates.cpp
  conthelp.h conthelp.cpp conthelp.ui
  symbolhelp.h symbolhelp.cpp symbolhelp.ui
  inshelp.h inshelp.cpp inshelp.ui
  contspec.h contspec.cpp contspec.ui
  FrmInstrumentMaster.h FrmInstrumentMaster.cpp FrmInstrumentMaster.ui
  SymbolMst.h SymbolMst.cpp SymbolMst.ui
  rateentry.h rateentry.cpp rateentry.ui
  RateEntry_New.h RateEntry_New.cpp
  rateentryEXP.h rateentryEXP.cpp rateentryEXP.ui
  ContRateUpd.h ContRateUpd.cpp ContRateUpd.ui
)
