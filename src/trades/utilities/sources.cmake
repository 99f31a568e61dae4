# Trade utilities: the contract adjustment after a corporate action, the client-code reversal and
# trading-member id maps, the removal of duplicated contract and price rows, and their windows.
set(SOURCES
  adjustment.h adjustment.cpp
  code_maps.h code_maps.cpp
  duplicates.h duplicates.cpp
  FOAdjustment.h FOAdjustment.cpp
  reverse_code.h reverse_code.cpp
  tmid.h tmid.cpp
  dup.h dup.cpp
)
