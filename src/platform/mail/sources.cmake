set(SOURCES mail.h mail.cpp)
