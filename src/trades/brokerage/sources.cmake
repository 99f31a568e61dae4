# Brokerage engine: the calculators, same-day matching, the recalculation run and the trade summary;
# the plan-wise brokerage across the segment databases.
set(SOURCES
  brokerage_db.h brokerage_db.cpp
  trade_brokerage.h trade_brokerage.cpp
  set_based_brokerage.h set_based_brokerage.cpp
  same_day.h same_day.cpp
  trade_summary.h trade_summary.cpp
  recalculation.h recalculation.cpp
  lot_sizes.h lot_sizes.cpp
  LotSizeEntry.h LotSizeEntry.cpp LotSizeEntry.ui
  run_window.h run_window.cpp
  brokcal.h brokcal.cpp brokcal.ui
  scheme_brokerage.h scheme_brokerage.cpp
  Lotbrokcal.h Lotbrokcal.cpp Lotbrokcal.ui
  capital_orders.h capital_orders.cpp
  BrokADhoc.h BrokADhoc.cpp BrokADhoc.ui
  plan_brokerage.h plan_brokerage.cpp
  planbrk.h planbrk.cpp planbrk.ui
)
