# Trade import: the staging table of the day, new contracts, validation and client mapping, the
# transfer into the trade book and the reverse trade generate run.
set(SOURCES
  import_context.h import_context.cpp
  staging.h staging.cpp
  reader_steps.h reader_steps.cpp
  trade_layouts.h trade_layouts.cpp
  alt_trade_import.h alt_trade_import.cpp
  ctcl_import.h ctcl_import.cpp
  new_contracts.h new_contracts.cpp
  validation.h validation.cpp
  transfer.h transfer.cpp
  reverse_trade.h reverse_trade.cpp
  trade_files.h trade_files.cpp
  trade_file_lines.h trade_file_lines.cpp
  trade_import.h trade_import.cpp
  trade_exports.h trade_exports.cpp
  trade_checks.h trade_checks.cpp
  ReverseTradeGenerate.h ReverseTradeGenerate.cpp ReverseTradeGenerate.ui
  FrmFAndOTradeImport.h FrmFAndOTradeImport.cpp FrmFAndOTradeImport.ui
  bse_trade_import.h bse_trade_import.cpp
  FrmFAndOTradeImportBseFo.h FrmFAndOTradeImportBseFo.cpp FrmFAndOTradeImportBseFo.ui
  TradeFileExport.h TradeFileExport.cpp TradeFileExport.ui
  PositionExport.h PositionExport.cpp PositionExport.ui
  DailyTaskCheckList.h DailyTaskCheckList.cpp DailyTaskCheckList.ui
  DailyTradeCheckList.h DailyTradeCheckList.cpp DailyTradeCheckList.ui
  TradeChecking.h TradeChecking.cpp TradeChecking.ui
  TradeCheckingOnDate.h TradeCheckingOnDate.cpp TradeCheckingOnDate.ui
  TradeCheckingOnSymbol.h TradeCheckingOnSymbol.cpp TradeCheckingOnSymbol.ui
  TradeCheckingSymbolDetail.h TradeCheckingSymbolDetail.cpp TradeCheckingSymbolDetail.ui
)
