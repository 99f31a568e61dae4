set(SOURCES
  ddl.h ddl.cpp
  catalog.h catalog.cpp
  installer.h installer.cpp
  steps.h steps.cpp
  procedures.cpp
  name_split.h name_split.cpp
  steps_install.inc steps_upgrade.inc steps_dbupdation.inc
)
