# Trade utilities: the contract adjustment after a corporate action, the client-code reversal and
# trading-member id maps, and the removal of duplicated contract and price rows.
set(SOURCES
  adjustment.h adjustment.cpp
  code_maps.h code_maps.cpp
  duplicates.h duplicates.cpp
)
