# Checks the shape the window code keeps (run by CTest as WindowHandOverCheck):
#  - below the edges a window is handed over, never looked up by its number:
#    no call of Window(slot) outside the main forms (src/app/), the main
#    windows as a set (src/mainwindows/), the registry of window objects and
#    the Window menu's choice;
#  - the instrument folder shows nothing and asks nothing: no message box,
#    question or file dialog of the user services in src/instrument/.
# Usage: cmake -DSOURCE_DIR=<repository> -P CheckWindowHandOver.cmake

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(problems "")

function(_check_lines file pattern allowed what)
  file(STRINGS "${file}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*//")
      continue()
    endif()
    if(line MATCHES "${pattern}")
      if(allowed AND line MATCHES "${allowed}")
        continue()
      endif()
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
      string(STRIP "${line}" text)
      string(APPEND problems "${shown}:${number}: ${what}: ${text}\n")
    endif()
  endforeach()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.cpp" "${SOURCE_DIR}/src/*.h")
foreach(file IN LISTS sources)
  file(RELATIVE_PATH relative "${SOURCE_DIR}/src" "${file}")
  if(relative MATCHES "^(app|mainwindows)/" OR relative MATCHES "^main\\.cpp$" OR
     relative MATCHES "^instrument/WindowRegistry\\.(h|cpp)$" OR
     relative MATCHES "^instdialogs/forms/WindowMenuChoice\\.cpp$")
    continue()
  endif()
  # A call Window(<something>), not a member's Window() nor x.Window(...);
  # a member initialised from another object's Window() is no lookup.
  _check_lines("${file}" "(^|[^A-Za-z0-9_.>:])Window\\([^)]" "Window\\([A-Za-z_.]*Window\\(\\)\\)"
               "a window looked up by its number below the edges")
  if(relative MATCHES "^instrument/")
    _check_lines("${file}"
                 "(^|[^A-Za-z0-9_])(ShowErrorMessage|ShowResultMessage|ShowResultMessageLater|AskYesNoCancel|ChooseFileToOpen|ChooseFileToSave|RunFileDialog|BrowseForFolder|SelectColor)\\("
                 "" "the instrument folder talks to the user")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The window code lost its shape:\n${problems}")
endif()
message(STATUS "Windows handed over below the edges; the instrument folder asks nothing.")
