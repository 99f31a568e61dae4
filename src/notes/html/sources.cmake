# The HTML layout engine (line writer, number forms) and the SLB confirmation memo built on it.
set(SOURCES
  html_writer.h html_writer.cpp
  html_numbers.h html_numbers.cpp
  slb_memo_data.h slb_memo_data.cpp
  slb_memo_layout.h slb_memo_layout.cpp
  slb_memo_run.h slb_memo_run.cpp
  FrmFoContractNoteHtml.h FrmFoContractNoteHtml.cpp FrmFoContractNoteHtml.ui
)
