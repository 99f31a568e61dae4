# Brokerage masters: derivative and SLB slabs, capital-market slabs, copy, lists and reports.
set(SOURCES
  brokerage_slabs.cpp brokerage_slabs.h
  capital_slabs.cpp capital_slabs.h
  slab_copy.cpp slab_copy.h
  slab_reports.cpp slab_reports.h
)
