# keldavine_precompile(<target> <kind>)
#
# Precompiles the Qt and standard headers that nearly every file of a kind
# includes, so each file parses only its own headers. Parsing the
# Qt headers is most of what a Debug compilation of one of our files costs.
# Kinds, each a superset of the one before:
#   core     the folders' core libraries (no QtWidgets)
#   ui       the folders' window libraries
# The tests compile without: GCC loses from a precompiled header that its
# macros come from a system header, so GoogleTest's EXPECT_... in an
# unbraced if would warn (-Wdangling-else).
# The first target of a kind builds the header; the others reuse it, which
# needs the same compiler flags and definitions, as every target of a kind
# has. GCC only: the clang fuzz build compiles without, which keeps every core
# file compiling from its own includes.
#
# ccache caches compilations that use the header when it may ignore the
# definitions and time macros in it (CCACHE_SLOPPINESS, set with the launcher
# in the root CMakeLists.txt); the header itself is included with -include.

option(KELDAVINE_PCH "Precompile the Qt headers (GCC builds)" ON)

set(_keldavine_pch_core
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QList> <QLocale> <QMap>
  <QObject> <QPointer> <QString> <QStringList> <QTimer>
  <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <vector>)
set(_keldavine_pch_ui ${_keldavine_pch_core}
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QLabel> <QLineEdit> <QPushButton> <QRadioButton> <QVBoxLayout> <QWidget>)

function(keldavine_precompile target kind)
  if(NOT KELDAVINE_PCH OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_property(first GLOBAL PROPERTY KELDAVINE_PCH_${kind})
  if(first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    target_precompile_headers(${target} PRIVATE ${_keldavine_pch_${kind}})
    set_property(GLOBAL PROPERTY KELDAVINE_PCH_${kind} ${target})
  endif()
endfunction()
