# Client master satellites: the pick lists of clients, group clients, states, banks and
# depository accounts, the address copy, the account fixes, client tax flags, custodial
# parameters and print flags.
set(SOURCES
  client_lists.cpp client_lists.h pick_rows.h account_filters.h
  account_fixes.cpp account_fixes.h
  client_taxes.cpp client_taxes.h
  client_flags.cpp client_flags.h
  clienthelp.cpp clienthelp.h clienthelp.ui
  ClientHelpNew.cpp ClientHelpNew.h ClientHelpNew.ui
  groupclntmsthelp.cpp groupclntmsthelp.h groupclntmsthelp.ui
  StateHelp.cpp StateHelp.h StateHelp.ui
  BankMasterHelp.cpp BankMasterHelp.h BankMasterHelp.ui
  dpclienthelp.cpp dpclienthelp.h dpclienthelp.ui
  subclienthelp.cpp subclienthelp.h subclienthelp.ui
  copyadd.cpp copyadd.h copyadd.ui
  acfixes.cpp acfixes.h acfixes.ui
  CLNTMST_Taxes.cpp CLNTMST_Taxes.h CLNTMST_Taxes.ui
  CLNTMST_CUST.cpp CLNTMST_CUST.h CLNTMST_CUST.ui
  clntmst_printtag.cpp clntmst_printtag.h clntmst_printtag.ui
)
