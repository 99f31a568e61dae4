# Files for outside systems: the live position product, SPAN, the trading terminal's position
# upload, the accounting system's ledger files, deposits, user ids and client profiles.
set(SOURCES
  export_path.h export_path.cpp
  tessal_files.h tessal_files.cpp
  span_file.h span_file.cpp
  ft_position_file.h ft_position_file.cpp
  financial_files.h financial_files.cpp
  deposit_file.h deposit_file.cpp
  id_files.h id_files.cpp
  outside_window.h outside_window.cpp
  PositionExp.h PositionExp.cpp PositionExp.ui
  tessal_holdexp.h tessal_holdexp.cpp tessal_holdexp.ui
  Tessal_MTM_EXP.h Tessal_MTM_EXP.cpp Tessal_MTM_EXP.ui
  PositionExpSpan.h PositionExpSpan.cpp PositionExpSpan.ui
  FT_Export.h FT_Export.cpp FT_Export.ui
  FinExp.h FinExp.cpp FinExp.ui
  FinExport.h FinExport.cpp FinExport.ui
  DepositExp.h DepositExp.cpp DepositExp.ui
  UseridDetailExport.h UseridDetailExport.cpp UseridDetailExport.ui
  CLNTEXP_EHAS.h CLNTEXP_EHAS.cpp CLNTEXP_EHAS.ui
)
