# The turnover, brokerage and register reports: their statements, layouts and windows.
set(SOURCES
  turnover_queries.h turnover_queries.cpp
  register_queries.h register_queries.cpp
  register_outputs.h register_outputs.cpp
)
