# Exchange position and margin files: the import frame, one reader per layout, and their windows.
set(SOURCES
  file_frame.h file_frame.cpp
  position_files.h position_files.cpp
  exercise_import.h exercise_import.cpp
  margin_files.h margin_files.cpp
  sotd_files.h sotd_files.cpp
  commodity_files.h commodity_files.cpp
  stock_position.h stock_position.cpp
)
