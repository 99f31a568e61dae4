# Securities collateral: the scrip master and its help list, the value-at-risk import, the scrip
# merge, the security deposit ledger and its entry, the depository credits and their transfer,
# the valuation prices and rates, the valuation reports and the pledge charges.
set(SOURCES
  scrip_master.h scrip_master.cpp
  SCRIPMAIN.h SCRIPMAIN.cpp SCRIPMAIN.ui
  frmscriphelp.h frmscriphelp.cpp frmscriphelp.ui
  deposit_ledger.h deposit_ledger.cpp
  Secdeposentry.h Secdeposentry.cpp Secdeposentry.ui
  var_import.h var_import.cpp
  varimp.h varimp.cpp varimp.ui
  scrip_merge.h scrip_merge.cpp
  ScripMerge.h ScripMerge.cpp ScripMerge.ui
  credits.h credits.cpp
  FltEdit.h FltEdit.cpp FltEdit.ui
  DPMTrf.h DPMTrf.cpp DPMTrf.ui
  price_files.h price_files.cpp
  SecPriceImp.h SecPriceImp.cpp SecPriceImp.ui
  FrmClosingPrice.h FrmClosingPrice.cpp FrmClosingPrice.ui
  security_rates.h security_rates.cpp
  SecPriceEdit.h SecPriceEdit.cpp SecPriceEdit.ui
  valuation.h valuation.cpp
  secvalrep.h secvalrep.cpp secvalrep.ui
  Secvalue.h Secvalue.cpp Secvalue.ui
)
