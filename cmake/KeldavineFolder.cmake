# keldavine_folder(<name> [DEPENDS <folder>...])
#
# Builds the source folder src/<name>/ as its own library:
#   keldavine_<name>     the files directly in the folder: no QtWidgets,
#                        QtCharts or QtPrintSupport, so tests drive it headless;
#   keldavine_<name>_ui  the windows and dialogs in src/<name>/forms/, when that
#                        folder exists; it links keldavine_<name> and the UI
#                        library of every folder below it.
# DEPENDS names the folders whose headers the folder includes. Folders are
# declared lowest first and may only depend on folders declared before them,
# so the folders can never include each other in a cycle.
#
# How a wrong include fails: no library sees src/ as an include root. Each
# folder has include roots of its own in the build tree that hold only that
# folder, as links to its headers:
#   include/<name>/core/<name>/X.h    -> src/<name>/X.h    (keldavine_<name>)
#   include/<name>/ui/<name>/forms    -> src/<name>/forms/ (keldavine_<name>_ui)
# A library puts its own root on its PUBLIC include path, so "<name>/X.h"
# resolves only in code that links keldavine_<name>, directly or through a
# folder it depends on, and "<name>/forms/X.h" only in code that links the UI
# library. An include against the order stops the compiler ("No such file").
# A template src/<name>/X.h.in is configured (@VAR@ replaced, e.g.
# @PROJECT_VERSION@) into the folder's root as <name>/X.h.
#
# When tests/<name>/ exists, tests/CMakeLists.txt builds it as test_<name>.

set(KELDAVINE_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")

# Fills the folder's core include root with links to its headers and with its
# configured templates, and drops what no longer has a source.
function(_keldavine_core_root name source_dir root_dir)
  set(dir "${root_dir}/${name}")
  file(MAKE_DIRECTORY "${dir}")
  file(GLOB headers CONFIGURE_DEPENDS "${source_dir}/*.h")
  file(GLOB templates CONFIGURE_DEPENDS "${source_dir}/*.h.in")
  set(wanted)
  foreach(header IN LISTS headers)
    get_filename_component(file "${header}" NAME)
    list(APPEND wanted "${file}")
    file(CREATE_LINK "${header}" "${dir}/${file}" SYMBOLIC)
  endforeach()
  foreach(template IN LISTS templates)
    get_filename_component(file "${template}" NAME)
    string(REGEX REPLACE "\\.in$" "" file "${file}")
    list(APPEND wanted "${file}")
    if(IS_SYMLINK "${dir}/${file}")
      file(REMOVE "${dir}/${file}") # once a header in src/: never write through the link
    endif()
    configure_file("${template}" "${dir}/${file}" @ONLY)
  endforeach()
  file(GLOB present LIST_DIRECTORIES true "${dir}/*")
  foreach(entry IN LISTS present)
    get_filename_component(file "${entry}" NAME)
    if(NOT file IN_LIST wanted)
      file(REMOVE_RECURSE "${entry}")
    endif()
  endforeach()
endfunction()

function(keldavine_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "keldavine_folder(${name}): unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(source_dir "${PROJECT_SOURCE_DIR}/src/${name}")
  if(NOT IS_DIRECTORY "${source_dir}")
    message(FATAL_ERROR "keldavine_folder(${name}): there is no folder src/${name}")
  endif()

  # Everything below this folder: its dependencies and theirs.
  set(below)
  foreach(dep IN LISTS arg_DEPENDS)
    if(NOT TARGET keldavine_${dep})
      message(FATAL_ERROR "keldavine_folder(${name}): '${dep}' is not declared before it. "
                          "Folders are declared lowest first and use only folders below them.")
    endif()
    get_property(dep_below GLOBAL PROPERTY KELDAVINE_BELOW_${dep})
    list(APPEND below ${dep} ${dep_below})
  endforeach()
  list(REMOVE_DUPLICATES below)
  set_property(GLOBAL PROPERTY KELDAVINE_BELOW_${name} "${below}")
  set_property(GLOBAL APPEND PROPERTY KELDAVINE_FOLDERS ${name})

  set(core_root "${KELDAVINE_INCLUDE_ROOT}/${name}/core")
  _keldavine_core_root(${name} "${source_dir}" "${core_root}")
  file(GLOB core_sources CONFIGURE_DEPENDS "${source_dir}/*.cpp")
  file(GLOB core_headers CONFIGURE_DEPENDS "${source_dir}/*.h")
  set(core keldavine_${name})
  if(core_sources)
    add_library(${core} STATIC ${core_sources} ${core_headers})
    set(scope PUBLIC)
  else()
    add_library(${core} INTERFACE ${core_headers})
    set(scope INTERFACE)
  endif()
  target_include_directories(${core} ${scope} "${core_root}")
  target_link_libraries(${core} ${scope} Qt6::Core Qt6::Gui Qt6::SerialPort)
  foreach(dep IN LISTS arg_DEPENDS)
    target_link_libraries(${core} ${scope} keldavine_${dep})
  endforeach()

  if(NOT IS_DIRECTORY "${source_dir}/forms")
    file(REMOVE_RECURSE "${KELDAVINE_INCLUDE_ROOT}/${name}/ui")
    return()
  endif()
  set(ui_root "${KELDAVINE_INCLUDE_ROOT}/${name}/ui")
  file(MAKE_DIRECTORY "${ui_root}/${name}")
  file(CREATE_LINK "${source_dir}/forms" "${ui_root}/${name}/forms" SYMBOLIC)
  file(GLOB ui_sources CONFIGURE_DEPENDS "${source_dir}/forms/*.cpp" "${source_dir}/forms/*.h")
  set(ui keldavine_${name}_ui)
  add_library(${ui} STATIC ${ui_sources})
  target_include_directories(${ui} PUBLIC "${ui_root}")
  target_link_libraries(${ui} PUBLIC ${core} Qt6::Widgets Qt6::Charts Qt6::PrintSupport Qt6::Svg)
  foreach(dep IN LISTS below)
    if(TARGET keldavine_${dep}_ui)
      target_link_libraries(${ui} PUBLIC keldavine_${dep}_ui)
    endif()
  endforeach()
endfunction()
