set(SOURCES credentials.cpp credentials.h)
