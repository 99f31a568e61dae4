# Files for outside systems: the live position product, SPAN, the trading terminal's position
# upload, the accounting system's ledger files, deposits, user ids and client profiles.
set(SOURCES
  export_path.h export_path.cpp
)
