set(SOURCES admin_unlock.cpp admin_unlock.h data_lock.cpp data_lock.h FrmSecurityPara.cpp FrmSecurityPara.h FrmSecurityPara.ui)
