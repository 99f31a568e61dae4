set(SOURCES loader.h loader.cpp line_scan.h)
