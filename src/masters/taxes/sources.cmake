# Taxes and statutory charges: the bill charges, STT statements, GST and the tax masters.
set(SOURCES
  tax_parameters.cpp tax_parameters.h
  bill_charges.cpp bill_charges.h
  client_bill.cpp client_bill.h
  stt_statement.cpp stt_statement.h
  gst.cpp gst.h
  tax_masters.cpp tax_masters.h
  TaxMaster.cpp TaxMaster.h TaxMaster.ui
  TaxDetail.cpp TaxDetail.h TaxDetail.ui
  ServiceTaxMaster.cpp ServiceTaxMaster.h ServiceTaxMaster.ui
  DETAIL.cpp DETAIL.h DETAIL.ui
  SttCalculation.cpp SttCalculation.h SttCalculation.ui
)
