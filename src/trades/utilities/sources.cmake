# Trade utilities: the contract adjustment after a corporate action, the client-code reversal and
# trading-member id maps, the removal of duplicated contract and price rows, the symbol and expiry
# changes, the database backup, and their windows.
set(SOURCES
  adjustment.h adjustment.cpp
  code_maps.h code_maps.cpp
  duplicates.h duplicates.cpp
  FOAdjustment.h FOAdjustment.cpp
  reverse_code.h reverse_code.cpp
  tmid.h tmid.cpp
  dup.h dup.cpp
  branch_ids.h branch_ids.cpp
  cruser.h cruser.cpp cruser.ui
  maintenance.h maintenance.cpp
  utility_window.h utility_window.cpp
  FOClose.h FOClose.cpp FOClose.ui
  trxndlt.h trxndlt.cpp trxndlt.ui
  contdlt.h contdlt.cpp contdlt.ui
  FOSymbolChng.h FOSymbolChng.cpp FOSymbolChng.ui
  expupdate.h expupdate.cpp expupdate.ui
  database_backup.h database_backup.cpp
  backup.h backup.cpp backup.ui
  query_builder.h query_builder.cpp
  querybld.h querybld.cpp querybld.ui
)
