set(SOURCES print.h print.cpp)
