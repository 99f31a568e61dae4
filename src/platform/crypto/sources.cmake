set(SOURCES crypto.cpp crypto.h)
