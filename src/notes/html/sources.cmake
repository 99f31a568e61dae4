# The HTML layout engine (line writer, number forms), the SLB confirmation memo and the derivatives
# contract notes built on it.
set(SOURCES
  html_writer.h html_writer.cpp
  html_numbers.h html_numbers.cpp
  slb_memo_data.h slb_memo_data.cpp
  slb_memo_layout.h slb_memo_layout.cpp
  slb_memo_run.h slb_memo_run.cpp
  fo_note_data.h fo_note_data.cpp
  fo_note_profiles.h fo_note_profiles.cpp
  fo_note_texts.h fo_note_texts.cpp
  fo_note_layout.h fo_note_layout.cpp
  cust_note_run.h cust_note_run.cpp
  fo_memo_profiles.cpp
  fo_memo_levies.h fo_memo_levies.cpp
  fo_memo_run.h fo_memo_run.cpp
  fo_bse_profiles.cpp
  fo_bse_rows.h fo_bse_rows.cpp
  root_folder_picker.h root_folder_picker.cpp
  Frmcustcontnote.h Frmcustcontnote.cpp Frmcustcontnote.ui
  FrmFoContractNoteHtml.h FrmFoContractNoteHtml.cpp FrmFoContractNoteHtml.ui
)
