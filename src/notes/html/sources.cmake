# The HTML layout engine of generated documents: the line writer and the number forms.
set(SOURCES
  html_writer.h html_writer.cpp
  html_numbers.h html_numbers.cpp
)
