# The incremental branch export: the copy into the export schema, its dump, the window and the
# branch picker; the branch text files, their layouts and window.
set(SOURCES
  branch_export.h branch_export.cpp
  branch_dump.h branch_dump.cpp
  webupd.h webupd.cpp webupd.ui
  SelectBranches.h SelectBranches.cpp SelectBranches.ui
  branch_text.h branch_text.cpp
  branch_text_layouts.h branch_text_layouts.cpp
  BatchExport.h BatchExport.cpp BatchExport.ui
)
