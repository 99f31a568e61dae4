# Client master satellites: the pick lists of clients, group clients, states, banks and
# depository accounts, the address copy, the account fixes, client tax flags, custodial
# parameters and print flags; the client utilities (status updation, pending release, detail
# printing and lists, master checking, merging, bulk edit, name split, derivatives details).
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
  client_log.cpp client_log.h
  pending_clients.cpp pending_clients.h
  FrmAcStatusUpdate.cpp FrmAcStatusUpdate.h FrmAcStatusUpdate.ui
  CLNTMST_PENDING.cpp CLNTMST_PENDING.h CLNTMST_PENDING.ui
  client_print.cpp client_print.h
  clntmstprint.cpp clntmstprint.h clntmstprint.ui
  ClientList_Ins_Frm.cpp ClientList_Ins_Frm.h ClientList_Ins_Frm.ui
  CLNTMST_CHECK.cpp CLNTMST_CHECK.h CLNTMST_CHECK.ui
  client_merge.cpp client_merge.h
  ClientMerg.cpp ClientMerg.h ClientMerg.ui
  Name_Split.cpp Name_Split.h Name_Split.ui
  fo_details.cpp fo_details.h
  bfoclntmst.cpp bfoclntmst.h bfoclntmst.ui
  client_bulk.cpp client_bulk.h
  ClList.cpp ClList.h ClList.ui
)
