# Taxes and statutory charges: the bill charges, STT statements, GST and the tax masters.
set(SOURCES
  tax_parameters.cpp tax_parameters.h
  bill_charges.cpp bill_charges.h
  client_bill.cpp client_bill.h
  stt_statement.cpp stt_statement.h
  gst.cpp gst.h
)
