# Client transfer to the segment databases: the registry of segment databases and its window, the
# client-master columns there, and the copies of one client into the F&O, BSE, commodity, currency
# and spot databases with their window.
set(SOURCES
  registry.cpp registry.h
  DBMASTER.cpp DBMASTER.h DBMASTER.ui
  copy_columns.cpp copy_columns.h
  client_transfer.cpp client_transfer.h
  FRMCLIENTTRANS.cpp FRMCLIENTTRANS.h FRMCLIENTTRANS.ui
)
