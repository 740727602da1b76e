# Prints the environment of a configure preset of CMakePresets.json as shell assignments, one
# "export NAME='value'" a line, so that a script can start helpers (wine's server) in the same
# environment as the preset's build and test steps:
#
#   eval "$(cmake -DPRESET=windows -P cmake/preset_environment.cmake)"
#
# ${sourceDir}, ${sourceParentDir}, ${sourceDirName}, ${presetName} and ${dollar} are expanded as
# CMake expands them; any other macro, and a preset that inherits, stop it with an error rather than
# give a value the preset does not.
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED PRESET)
  message(FATAL_ERROR "usage: cmake -DPRESET=NAME -P cmake/preset_environment.cmake")
endif()
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
get_filename_component(source_parent_dir "${source_dir}" DIRECTORY)
get_filename_component(source_dir_name "${source_dir}" NAME)
file(READ "${source_dir}/CMakePresets.json" presets)

string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
set(preset "")
foreach(i RANGE ${last})
  string(JSON name GET "${presets}" configurePresets ${i} name)
  if(name STREQUAL PRESET)
    string(JSON preset GET "${presets}" configurePresets ${i})
    break()
  endif()
endforeach()
if(preset STREQUAL "")
  message(FATAL_ERROR "CMakePresets.json has no configure preset '${PRESET}'")
endif()
string(JSON inherits ERROR_VARIABLE no_inherits GET "${preset}" inherits)
if(NOT no_inherits)
  message(FATAL_ERROR "preset '${PRESET}' inherits from others; only its own environment is read")
endif()
string(JSON environment ERROR_VARIABLE no_environment GET "${preset}" environment)
if(no_environment)
  return()
endif()

string(JSON variables LENGTH "${environment}")
if(variables EQUAL 0)
  return()
endif()
math(EXPR last "${variables} - 1")
foreach(i RANGE ${last})
  string(JSON variable MEMBER "${environment}" ${i})
  string(JSON value GET "${environment}" "${variable}")
  string(REPLACE "\${sourceDir}" "${source_dir}" value "${value}")
  string(REPLACE "\${sourceParentDir}" "${source_parent_dir}" value "${value}")
  string(REPLACE "\${sourceDirName}" "${source_dir_name}" value "${value}")
  string(REPLACE "\${presetName}" "${PRESET}" value "${value}")
  # ${dollar} stands aside while the check for macros left over runs.
  string(REPLACE "\${dollar}" "@dollar@" value "${value}")
  if(value MATCHES "\\$[a-zA-Z]*{")
    message(FATAL_ERROR "preset '${PRESET}': ${variable} uses a macro this script does not expand")
  endif()
  string(REPLACE "@dollar@" "$" value "${value}")
  # Single quotes keep every byte; a single quote inside closes, escapes and reopens them.
  string(REPLACE "'" "'\\''" value "${value}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "export ${variable}='${value}'")
endforeach()
