# Client master: the client window with its code box, display, new-client defaults and field
# locks, and the field-security form.
set(SOURCES
  client_columns.cpp client_columns.h
  client_security.cpp client_security.h
  client_data.cpp client_data.h
  client_save.cpp client_save.h
  client_copy.cpp client_copy.h
  CLNTMST.cpp CLNTMST.h CLNTMST.ui
  Clntsec.cpp Clntsec.h Clntsec.ui
)
