# keldavine_folder(<name> [DEPENDS <folder>...])
#
# Builds the source folder src/<name>/ as its own library:
#   keldavine_<name>     the files of the folder and of its subfolders that
#                        group it by job (src/<name>/<job>/), all but forms/:
#                        no QtWidgets, QtCharts or QtPrintSupport, so tests
#                        drive it headless;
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
#   include/<name>/core/<name>/J/X.h  -> src/<name>/J/X.h  (a job subfolder)
#   include/<name>/ui/<name>/forms    -> src/<name>/forms/ (keldavine_<name>_ui)
# A library puts its own root on its PUBLIC include path, so "<name>/X.h"
# resolves only in code that links keldavine_<name>, directly or through a
# folder it depends on, and "<name>/forms/X.h" only in code that links the UI
# library. An include against the order stops the compiler ("No such file").
# A template src/<name>/X.h.in is configured (@VAR@ replaced, e.g.
# @PROJECT_VERSION@) into the folder's root as <name>/X.h.
#
# When tests/<name>/ exists, tests/CMakeLists.txt builds it (with its
# subfolders) as test_<name>.

set(KELDAVINE_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include")
include(${CMAKE_CURRENT_LIST_DIR}/KeldavinePrecompiled.cmake)

# The files of the folder's core library that match the patterns, relative to
# the folder: those directly in it and in its job subfolders, never forms/.
function(_keldavine_core_files out source_dir)
  set(found)
  foreach(pattern IN LISTS ARGN)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${source_dir}" "${source_dir}/${pattern}")
    list(APPEND found ${files})
  endforeach()
  list(FILTER found EXCLUDE REGEX "^forms/")
  list(SORT found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Fills the folder's core include root with links to its headers and with its
# configured templates, and drops what no longer has a source (a header that
# moved to another subfolder must not stay reachable under its old path).
function(_keldavine_core_root name source_dir root_dir)
  set(dir "${root_dir}/${name}")
  file(MAKE_DIRECTORY "${dir}")
  _keldavine_core_files(headers "${source_dir}" "*.h")
  _keldavine_core_files(templates "${source_dir}" "*.h.in")
  set(wanted)
  foreach(header IN LISTS headers)
    list(APPEND wanted "${header}")
    get_filename_component(subdir "${dir}/${header}" DIRECTORY)
    file(MAKE_DIRECTORY "${subdir}")
    file(CREATE_LINK "${source_dir}/${header}" "${dir}/${header}" SYMBOLIC)
  endforeach()
  foreach(template IN LISTS templates)
    string(REGEX REPLACE "\\.in$" "" file "${template}")
    list(APPEND wanted "${file}")
    if(IS_SYMLINK "${dir}/${file}")
      file(REMOVE "${dir}/${file}") # once a header in src/: never write through the link
    endif()
    configure_file("${source_dir}/${template}" "${dir}/${file}" @ONLY)
  endforeach()
  file(GLOB_RECURSE present RELATIVE "${dir}" "${dir}/*")
  foreach(file IN LISTS present)
    if(NOT file IN_LIST wanted)
      file(REMOVE "${dir}/${file}")
    endif()
  endforeach()
  # Subfolders left empty by the removals go too.
  file(GLOB_RECURSE subdirs LIST_DIRECTORIES true RELATIVE "${dir}" "${dir}/*")
  list(SORT subdirs ORDER DESCENDING) # deepest first
  foreach(subdir IN LISTS subdirs)
    if(IS_DIRECTORY "${dir}/${subdir}" AND NOT IS_SYMLINK "${dir}/${subdir}")
      file(GLOB left "${dir}/${subdir}/*")
      if(NOT left)
        file(REMOVE_RECURSE "${dir}/${subdir}")
      endif()
    endif()
  endforeach()
endfunction()

# AUTOMOC under Ninja runs moc again only when a file it scanned before has
# changed, so a Q_OBJECT header added to a folder, in a change that touches
# no file the folder had, is never moc'ed in a build folder that built the
# folder before, and the link fails. Every target gets one more header that
# lists its sources, rewritten only when the list changes: moc scans it with
# the others, so a change of the list runs moc again.
function(keldavine_moc_new_sources target)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  string(JOIN "\n// " content ${sources})
  set(list_file "${CMAKE_BINARY_DIR}/autogen-sources/${target}_sources.h")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "// The sources of ${target}\n// ${content}\n" @ONLY)
  target_sources(${target} PRIVATE "${list_file}")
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
  _keldavine_core_files(core_sources "${source_dir}" "*.cpp")
  _keldavine_core_files(core_headers "${source_dir}" "*.h")
  list(TRANSFORM core_sources PREPEND "${source_dir}/")
  list(TRANSFORM core_headers PREPEND "${source_dir}/")
  set(core keldavine_${name})
  if(core_sources)
    add_library(${core} STATIC ${core_sources} ${core_headers})
    keldavine_moc_new_sources(${core})
    keldavine_precompile(${core} core)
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
  keldavine_moc_new_sources(${ui})
  keldavine_precompile(${ui} ui)
  target_include_directories(${ui} PUBLIC "${ui_root}")
  target_link_libraries(${ui} PUBLIC ${core} Qt6::Widgets Qt6::Charts Qt6::PrintSupport Qt6::Svg)
  foreach(dep IN LISTS below)
    if(TARGET keldavine_${dep}_ui)
      target_link_libraries(${ui} PUBLIC keldavine_${dep}_ui)
    endif()
  endforeach()
endfunction()
