# One helper so every folder library gets the same flags and precompiled Qt headers.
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

# One precompiled header serves every library (and one more every test binary): a header per
# target cost a full compile and about 150 MB of disk each.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/velmora_pch.cpp CONTENT "// Holds the shared precompiled header only.\n")
add_library(velmora_pch STATIC ${PROJECT_BINARY_DIR}/velmora_pch.cpp)
set_target_properties(velmora_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
target_link_libraries(velmora_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)
target_precompile_headers(velmora_pch PRIVATE ${VELMORA_PCH_HEADERS})

# Sources of a folder library come from the folder's own list and from a sources.cmake in each
# of its subfolders (each sets SOURCES relative to itself), so a subsystem adds files to its own list.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  set(all ${ARG_SOURCES})
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT subdirs)
  foreach(d ${subdirs})
    if(IS_DIRECTORY ${d} AND EXISTS ${d}/sources.cmake)
      set(SOURCES "")
      include(${d}/sources.cmake)
      foreach(s ${SOURCES})
        list(APPEND all ${d}/${s})
      endforeach()
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${d}/sources.cmake)
    endif()
  endforeach()
  add_library(${name} STATIC ${all})
  # A library exposes only its own folder (through a link under the build tree), so an include
  # of a folder above it fails to compile; the libraries it links expose theirs.
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(exposed ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${exposed}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${exposed}/${rel} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${exposed})
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  target_precompile_headers(${name} REUSE_FROM velmora_pch)
endfunction()
