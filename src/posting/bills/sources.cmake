# Bill posting and account postings: the posting of a day and of a range, its ledger members, the
# posting window.
set(SOURCES
  posting_run.h
  posting_members.h posting_members.cpp
  posting_transfer.h posting_transfer.cpp
  bill_posting.h bill_posting.cpp
  posting_checks.h posting_checks.cpp
  posting.h posting.cpp posting.ui
)
