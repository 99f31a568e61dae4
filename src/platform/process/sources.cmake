set(SOURCES dump.h dump.cpp)
