# Exchange position and margin files: the import frame, one reader per layout, and their windows.
set(SOURCES
  file_frame.h file_frame.cpp
  ft_position_line.h ft_position_line.cpp
  position_files.h position_files.cpp
  exercise_import.h exercise_import.cpp
  margin_files.h margin_files.cpp
  sotd_files.h sotd_files.cpp
  commodity_files.h commodity_files.cpp
  stock_position.h stock_position.cpp
  file_windows.h file_windows.cpp
  PS03Imp.h PS03Imp.cpp PS03Imp.ui
  exasps03imp.h exasps03imp.cpp exasps03imp.ui
  MG02Imp.h MG02Imp.cpp MG02Imp.ui
  sotd.h sotd.cpp sotd.ui
  margimp.h margimp.cpp margimp.ui
  delvimp.h delvimp.cpp delvimp.ui
  AddMgnImp.h AddMgnImp.cpp AddMgnImp.ui
  stkpos.h stkpos.cpp stkpos.ui
)
