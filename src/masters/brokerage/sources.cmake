# Brokerage masters: derivative and SLB slabs, capital-market slabs, copy, lists and reports;
# fixed charges and schemes; the commodity margins and fees.
set(SOURCES
  brokerage_slabs.cpp brokerage_slabs.h
  capital_slabs.cpp capital_slabs.h
  slab_copy.cpp slab_copy.h
  slab_reports.cpp slab_reports.h
  client_pick.cpp client_pick.h
  fixed_charges.cpp fixed_charges.h
  Adhocmst.cpp Adhocmst.h Adhocmst.ui
  scheme_master.cpp scheme_master.h
  Schememst.cpp Schememst.h Schememst.ui
  slab_master_window.cpp slab_master_window.h
  brokslab.cpp brokslab.h brokslab.ui
  brokslabold.cpp brokslabold.h brokslabold.ui
  BrokmstNew.cpp BrokmstNew.h BrokmstNew.ui
  BrokCopy.cpp BrokCopy.h BrokCopy.ui
  brokcheck.cpp brokcheck.h brokcheck.ui
  FOBrokQuery.cpp FOBrokQuery.h FOBrokQuery.ui
  FrmFoBrok.cpp FrmFoBrok.h FrmFoBrok.ui
  BrokHelp.cpp BrokHelp.h BrokHelp.ui
  margin_fees.cpp margin_fees.h
  mgrtrnfee.cpp mgrtrnfee.h mgrtrnfee.ui
)
