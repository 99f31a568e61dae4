set(SOURCES menu_rights.cpp menu_rights.h client_rights.cpp client_rights.h)
