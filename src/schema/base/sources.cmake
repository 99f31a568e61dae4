set(SOURCES company.cpp company.h company_list.cpp company_list.h run_locks.cpp run_locks.h base.qrc)
