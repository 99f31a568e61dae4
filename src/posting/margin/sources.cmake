# Margin posting: the SLB, F&O, MG13, exposure and penalty postings, the margin copy and check,
# and their windows.
set(SOURCES
  margin_common.h margin_common.cpp
  slb_posting.h slb_posting.cpp
  fo_posting.h fo_posting.cpp
  day_postings.h day_postings.cpp
  penalty_copy.h penalty_copy.cpp
  margin_windows.h margin_windows.cpp
  MG13Post.h MG13Post.cpp MG13Post.ui
  MG13Post_New.h MG13Post_New.cpp MG13Post_New.ui
  MarginCheck.h MarginCheck.cpp MarginCheck.ui
  marpos.h marpos.cpp marpos.ui
  Expo_Post.h Expo_Post.cpp Expo_Post.ui
  ShortPenal.h ShortPenal.cpp ShortPenal.ui
)
