# Bill posting and the account postings beside it: the brokerage transfer, the expiry posting, the
# lot brokerage, the posting checks and bill log, the STT posting from the exchange's file; the
# bill posting of a day and of a range, its ledger members, its notes of taxes left out for want of
# a setting and its window.
set(SOURCES
  brok_ac_post.h brok_ac_post.cpp
  lot_brokerage.h lot_brokerage.cpp
  expiry_posting.h expiry_posting.cpp
  stt_bank_posting.h stt_bank_posting.cpp
  bill_post_check.h bill_post_check.cpp
  BrokAcPost.h BrokAcPost.cpp BrokAcPost.ui
  Posting_EXAS.h Posting_EXAS.cpp Posting_EXAS.ui
  FOSTTPOST_BANK.h FOSTTPOST_BANK.cpp FOSTTPOST_BANK.ui
  frmbillpostcheck.h frmbillpostcheck.cpp frmbillpostcheck.ui
  FRMBILLLOG.h FRMBILLLOG.cpp FRMBILLLOG.ui
  posting_run.h
  posting_members.h posting_members.cpp
  uncharged_taxes.h uncharged_taxes.cpp
  bill_posting.h bill_posting.cpp
  posting.h posting.cpp posting.ui
)
