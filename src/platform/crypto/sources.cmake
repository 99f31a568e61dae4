set(SOURCES crypto.cpp crypto.h certificates.cpp certificates.h)
