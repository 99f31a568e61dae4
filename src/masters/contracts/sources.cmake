# Contracts and closing prices. The contract windows and pickers keep their own list in
# windows/sources.cmake.
set(_contract_sources
  rules/contract_rules.h rules/contract_rules.cpp
  imports/text_lines.h imports/text_lines.cpp
  imports/import_support.h imports/import_support.cpp
  imports/price_imports.h imports/price_imports.cpp
  imports/contract_imports.h imports/contract_imports.cpp
  imports/bhavcopyclosprice.h imports/bhavcopyclosprice.cpp imports/bhavcopyclosprice.ui
  imports/contimp.h imports/contimp.cpp imports/contimp.ui
)
set(SOURCES "")
include(${CMAKE_CURRENT_LIST_DIR}/windows/sources.cmake)
foreach(s ${SOURCES})
  list(APPEND _contract_sources windows/${s})
endforeach()
set(SOURCES ${_contract_sources})
