set(SOURCES number_text.h number_text.cpp date_text.h date_text.cpp number_forms.h number_forms.cpp)
