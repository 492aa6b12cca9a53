# The engine's link graph must be its include graph: a module links exactly the sibling modules
# whose headers its files include, so a dependency can neither hide behind a transitive link nor
# linger after its last include went.
#
# Two uses, one rule:
#   include()d by the top CMakeLists.txt after the engine modules are defined, through
#     kr_write_engine_links(<file>) and kr_check_engine_links(<source dir> <file>);
#   run as a test: cmake -DKR_SOURCE_DIR=<dir> -DKR_LINKS_FILE=<file> -P engine_links.cmake,
#     so an include added after the last configure is caught too.
# The links file holds one line per module: "<module>:<linked module>;<linked module>...".

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)  # the project's policies (IN_LIST) in script mode too
endif()

# Writes the declared links of every engine module target (kr_<module>) to `file`.
function(kr_write_engine_links file)
  set(_out "")
  foreach(m ${ARGN})
    if(NOT TARGET kr_${m})
      continue()
    endif()
    get_target_property(_type kr_${m} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links kr_${m} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(_links kr_${m} LINK_LIBRARIES)
    endif()
    set(_deps "")
    if(_links)
      foreach(l ${_links})
        # Plain names and $<LINK_LIBRARY:WHOLE_ARCHIVE,kr_x> alike; library targets of other
        # projects (PkgConfig::KR_..., nlohmann_json::...) are not engine modules.
        string(REGEX MATCHALL "(^|[,:<])kr_[a-z_]+" _names "${l}")
        foreach(n ${_names})
          string(REGEX REPLACE "^[,:<]?kr_" "" n "${n}")
          list(APPEND _deps ${n})
        endforeach()
      endforeach()
    endif()
    list(REMOVE_DUPLICATES _deps)
    list(SORT _deps)
    string(APPEND _out "${m}:${_deps}\n")
  endforeach()
  file(WRITE ${file} "${_out}")
endfunction()

# Compares the links in `file` with the includes under `source_dir`/engine; a mismatch is a fatal
# error that names the module, the sibling and (for a missing link) the first file including it.
function(kr_check_engine_links source_dir file)
  file(STRINGS ${file} _rows)
  set(_problems "")
  foreach(row ${_rows})
    string(REGEX MATCH "^([a-z_]+):(.*)$" _ "${row}")
    set(m ${CMAKE_MATCH_1})
    set(_linked ${CMAKE_MATCH_2})
    file(GLOB_RECURSE _files ${source_dir}/engine/${m}/*.h ${source_dir}/engine/${m}/*.cpp)
    list(SORT _files)
    set(_included "")
    foreach(f ${_files})
      file(STRINGS ${f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"engine/[a-z_]+/")
      foreach(l ${_lines})
        string(REGEX MATCH "\"engine/([a-z_]+)/" _ "${l}")
        set(dep ${CMAKE_MATCH_1})
        if(dep STREQUAL m OR dep IN_LIST _included)
          continue()
        endif()
        list(APPEND _included ${dep})
        file(RELATIVE_PATH _rel ${source_dir} ${f})
        set(_first_${dep} ${_rel})
      endforeach()
    endforeach()
    foreach(dep ${_included})
      if(NOT dep IN_LIST _linked)
        list(APPEND _problems "engine/${m} includes engine/${dep} (first in ${_first_${dep}}) but kr_${m} does not link kr_${dep}")
      endif()
    endforeach()
    foreach(dep ${_linked})
      if(NOT dep IN_LIST _included)
        list(APPEND _problems "kr_${m} links kr_${dep} but no file of engine/${m} includes engine/${dep}")
      endif()
    endforeach()
  endforeach()
  if(_problems)
    list(JOIN _problems "\n  " _text)
    message(FATAL_ERROR "engine links differ from engine includes:\n  ${_text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND KR_SOURCE_DIR AND KR_LINKS_FILE)
  kr_check_engine_links(${KR_SOURCE_DIR} ${KR_LINKS_FILE})
  message(STATUS "engine links match engine includes")
endif()
