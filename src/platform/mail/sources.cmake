set(SOURCES mail.h mail.cpp pop3.h pop3.cpp bounce.h bounce.cpp)
