# Depository files: the CDSL statement import with its narration classifier, the beneficiary
# account's transaction file, and the pledge and pay-out shortage sheet.
set(SOURCES
  depository_files.h depository_files.cpp
  narration.h narration.cpp
  dpc9_import.h dpc9_import.cpp
  FrmTransactionFile_CDSL.h FrmTransactionFile_CDSL.cpp FrmTransactionFile_CDSL.ui
  flt_import.h flt_import.cpp
  FrmTransactionFile.h FrmTransactionFile.cpp FrmTransactionFile.ui
  sheet_import.h sheet_import.cpp
  MFFileImp.h MFFileImp.cpp MFFileImp.ui
)
