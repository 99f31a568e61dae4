# The incremental branch export: the copy into the export schema, its dump, the window and the
# branch picker.
set(SOURCES
  branch_export.h branch_export.cpp
  branch_dump.h branch_dump.cpp
  webupd.h webupd.cpp webupd.ui
  SelectBranches.h SelectBranches.cpp SelectBranches.ui
)
