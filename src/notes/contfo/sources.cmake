# The 130-column text layouts of the contract-note window: the shared lines and look-ups, the
# family routines and one file per layout.
set(SOURCES
  note_lines.h note_lines.cpp
  second_queries.h second_queries.cpp
  one_sided.h one_sided.cpp
  two_sided.h two_sided.cpp
  layouts.h
  BRUNA.cpp PELLO.cpp FARSO.cpp KAPRO.cpp LUMBO.cpp GRENTA.cpp HLV.cpp KEZ.cpp Quintaro.cpp
)
