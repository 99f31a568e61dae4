# The net position and trade confirmation reports: statements, layouts and their windows.
set(SOURCES
  net_position.h net_position.cpp
  position_layouts.h position_layouts.cpp
  client_mail.h client_mail.cpp
  conetpos.h conetpos.cpp conetpos.ui
  trade_confirmation.h trade_confirmation.cpp
  COCONF.h COCONF.cpp COCONF.ui
  summary_rebuild.h summary_rebuild.cpp
  Summ_TableCr.h Summ_TableCr.cpp Summ_TableCr.ui
  summary_reco.h summary_reco.cpp
  FOTRNMAST_SUMM_RECO.h FOTRNMAST_SUMM_RECO.cpp FOTRNMAST_SUMM_RECO.ui
)
