set(SOURCES menu_rights.cpp menu_rights.h)
