# Margin reports: the SPAN margin detail, client margin detail, margin detail date-wise and the
# comparative margin report, and the exposure and portfolio report.
set(SOURCES
  span_margin.h span_margin.cpp
  margin_reports.h margin_reports.cpp
  Span_show.h Span_show.cpp Span_show.ui
  clmargdet.h clmargdet.cpp clmargdet.ui
  Margin_Frm.h Margin_Frm.cpp Margin_Frm.ui
  commarg.h commarg.cpp commarg.ui
  portfolio.h portfolio.cpp
  frmportfolio.h frmportfolio.cpp frmportfolio.ui
)
