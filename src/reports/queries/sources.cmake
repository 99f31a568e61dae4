# The report statements: one builder per report kind and the clauses they share.
set(SOURCES
  query_clauses.h query_clauses.cpp
  report_queries.h
  bill_queries.cpp
  summary_queries.cpp
  ledger_query.cpp
  register_queries.cpp
)
