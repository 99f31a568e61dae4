# The turnover, brokerage and register reports: their statements, layouts and windows.
set(SOURCES
  turnover_queries.h turnover_queries.cpp
  register_queries.h register_queries.cpp
  register_outputs.h register_outputs.cpp
  register_boxes.h register_boxes.cpp
  turnbrokco.h turnbrokco.cpp turnbrokco.ui
  Trade_Detail_FO.h Trade_Detail_FO.cpp Trade_Detail_FO.ui
  intercommfo.h intercommfo.cpp intercommfo.ui
  Cust_ChrgFO.h Cust_ChrgFO.cpp Cust_ChrgFO.ui
  Cust_Chrg_FO1.h Cust_Chrg_FO1.cpp Cust_Chrg_FO1.ui
  TrxnRegFoFrm.h TrxnRegFoFrm.cpp TrxnRegFoFrm.ui
  fonetpos.h fonetpos.cpp fonetpos.ui
)
