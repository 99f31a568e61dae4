set(SOURCES
  rights_editing.cpp rights_editing.h
  FrmSecurity.cpp FrmSecurity.h FrmSecurity.ui FrmSecurityNew.cpp FrmSecurityNew.h FrmSecurityNew.ui)
