# Margin posting: the SLB, F&O, MG13, exposure and penalty postings, the margin copy and check,
# and their windows.
set(SOURCES
  margin_common.h margin_common.cpp
  slb_posting.h slb_posting.cpp
  fo_posting.h fo_posting.cpp
  day_postings.h day_postings.cpp
  penalty_copy.h penalty_copy.cpp
)
