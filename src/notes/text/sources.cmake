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
  # The 130-column layouts: shared lines and look-ups, the family routines, one file per layout.
  contfo/note_lines.h contfo/note_lines.cpp
  contfo/second_queries.h contfo/second_queries.cpp
  contfo/one_sided.h contfo/one_sided.cpp
  contfo/two_sided.h contfo/two_sided.cpp
  contfo/rule_totals.h contfo/rule_totals.cpp
  contfo/layouts.h
  contfo/BRUNA.cpp contfo/PELLO.cpp contfo/FARSO.cpp contfo/KAPRO.cpp contfo/LUMBO.cpp contfo/GRENTA.cpp contfo/HLV.cpp
  contfo/KEZ.cpp contfo/Quintaro.cpp contfo/TALVO.cpp contfo/VARDO.cpp
  contfo/YARNEL.cpp contfo/WriteFile.cpp
  # The trade lists: the stamp-duty family and the family closed by the bills' levies.
  contfo/stamp_duty.h contfo/stamp_duty.cpp
  contfo/PRAVEL_NEW.cpp contfo/PRAVEL.cpp contfo/Qirto.cpp
  contfo/signatory.h contfo/signatory.cpp
  contfo/MERIDO.cpp contfo/WIRLO.cpp contfo/ZEMBRA_BFO.cpp
  # The wide layouts: the family routine, one file per layout.
  contfo/wide.h contfo/wide.cpp
  contfo/NOVIK.cpp contfo/OSTRA.cpp contfo/RUVAN.cpp contfo/SALTIN.cpp contfo/ULMA.cpp contfo/jorvina.cpp contfo/VESKA.cpp
)
