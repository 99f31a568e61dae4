# Depository files: the CDSL statement import with its narration classifier, the beneficiary
# account's transaction file, the pledge and pay-out shortage sheet; the SLB stock position, the
# pledge management and the holdings under power of attorney.
set(SOURCES
  depository_files.h depository_files.cpp
  narration.h narration.cpp
  dpc9_import.h dpc9_import.cpp
  FrmTransactionFile_CDSL.h FrmTransactionFile_CDSL.cpp FrmTransactionFile_CDSL.ui
  flt_import.h flt_import.cpp
  FrmTransactionFile.h FrmTransactionFile.cpp FrmTransactionFile.ui
  sheet_import.h sheet_import.cpp
  MFFileImp.h MFFileImp.cpp MFFileImp.ui
  stock_position.h stock_position.cpp
  Sp_detail.h Sp_detail.cpp Sp_detail.ui
  pledge.h pledge.cpp
  FrmPledgeManagement.h FrmPledgeManagement.cpp FrmPledgeManagement.ui
  poa_holdings.h poa_holdings.cpp
  DPPOA_detail.h DPPOA_detail.cpp DPPOA_detail.ui
)
