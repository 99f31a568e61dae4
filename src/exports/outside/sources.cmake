# Files for outside systems: the live position product, SPAN, the trading terminal's position
# upload, the accounting system's ledger files, deposits, user ids and client profiles.
set(SOURCES
  export_path.h export_path.cpp
  tessal_files.h tessal_files.cpp
  span_file.h span_file.cpp
  ft_export.h ft_export.cpp
  financial_files.h financial_files.cpp
  deposit_file.h deposit_file.cpp
  id_files.h id_files.cpp
)
