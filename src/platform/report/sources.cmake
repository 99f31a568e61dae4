set(SOURCES report.h report.cpp report_paint.cpp report_xlsx.cpp viewer.h viewer.cpp)
