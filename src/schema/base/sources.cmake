set(SOURCES company.cpp company.h company_list.cpp company_list.h base.qrc)
