set(SOURCES data_lock.cpp data_lock.h FrmSecurityPara.cpp FrmSecurityPara.h FrmSecurityPara.ui)
