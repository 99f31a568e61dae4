set(SOURCES password.cpp password.h)
