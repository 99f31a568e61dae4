set(SOURCES loader.h loader.cpp)
