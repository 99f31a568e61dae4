# The text engine of the contract notes (page frame, padding), numbering, queries, the shared run,
# its layouts, the generic and custodian notes, and their windows.
set(SOURCES
  contract_note_filter.h contract_note_filter.cpp
  contract_note_text.h contract_note_text.cpp
  contract_numbering.h contract_numbering.cpp
  contract_note_queries.h contract_note_queries.cpp
  contract_note_run.h contract_note_run.cpp
  layouts.h layouts.cpp scrip_wise.cpp
  dispatch.h dispatch.cpp
  generic_note.h generic_note.cpp
  custodian.h custodian.cpp
  contfo.h contfo.cpp contfo.ui
  FrmContView.h FrmContView.cpp FrmContView.ui
  contgen.h contgen.cpp contgen.ui
  Contfo_Cust.h Contfo_Cust.cpp Contfo_Cust.ui
)
