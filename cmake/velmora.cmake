# One helper so every folder library gets the same flags and the shared precompiled Qt headers.
set(VELMORA_PCH_HEADERS
  <QtCore/QString>
  <QtCore/QVariant>
  <QtCore/QDate>
  <QtCore/QList>
  <QtCore/QStringList>
  <QtSql/QSqlDatabase>
  <QtSql/QSqlQuery>
  <QtWidgets/QWidget>
  <QtWidgets/QLineEdit>
  <QtWidgets/QMessageBox>
  <string>
  <vector>
)

function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  target_precompile_headers(${name} PRIVATE ${VELMORA_PCH_HEADERS})
endfunction()
