set(SOURCES company.cpp company.h company_schemas.cpp company_schemas.h company_list.cpp company_list.h run_locks.cpp run_locks.h segment_registry.cpp segment_registry.h base.qrc)
