# Checks that no source includes a header of a higher layer:
#   platform/, icons/, assets/                      platform
#   odoo/ and the helpers at the top level          core
#   components/, skins/, itemrenderers/, data/      components
#   views/                                          screens
#   Main, DynamicSplashScreen, ClassTables, main    application (top level)
# but where the system's own layout puts a class so: the form buttons and the
# home header panel live in odoo/ and are widgets of components/, and every
# widget and screen may reach the application object Main.
#
#   cmake -DSRC_ROOT=<src> -P check_folder_layers.cmake

cmake_minimum_required(VERSION 3.25)

set(application_files Main DynamicSplashScreen ClassTables main)
set(allowed
  "^odoo/OdooButton\\.h -> components/buttons/BaseButton\\.h$"
  "^odoo/OdooHomePanel\\.h -> components/DateTimeFormatter\\.h$"
  "^(components|views)/.* -> Main\\.h$")

function(layer_of path out)
  if(path MATCHES "^(platform|icons|assets)/")
    set(rank 0)
  elseif(path MATCHES "^odoo/")
    set(rank 1)
  elseif(path MATCHES "^(components|skins|itemrenderers|data)/")
    set(rank 2)
  elseif(path MATCHES "^views/")
    set(rank 3)
  elseif(NOT path MATCHES "/")
    get_filename_component(base "${path}" NAME_WE)
    if(base IN_LIST application_files)
      set(rank 4)
    else()
      set(rank 1)
    endif()
  else()
    set(rank 4)
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC_ROOT}" "${SRC_ROOT}/*.h" "${SRC_ROOT}/*.cpp")
set(problems "")
foreach(source IN LISTS sources)
  layer_of("${source}" from)
  get_filename_component(source_dir "${source}" DIRECTORY)
  file(STRINGS "${SRC_ROOT}/${source}" include_lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS include_lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(source_dir AND EXISTS "${SRC_ROOT}/${source_dir}/${header}")
      set(target "${source_dir}/${header}")
    elseif(EXISTS "${SRC_ROOT}/${header}")
      set(target "${header}")
    else()
      continue() # generated (BuildSettings.h) or a moc file
    endif()
    layer_of("${target}" to)
    if(to GREATER from)
      set(pair "${source} -> ${target}")
      set(excused FALSE)
      foreach(rule IN LISTS allowed)
        if(pair MATCHES "${rule}")
          set(excused TRUE)
        endif()
      endforeach()
      if(NOT excused)
        list(APPEND problems "${pair}")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  foreach(problem IN LISTS problems)
    message(STATUS "includes a higher layer: ${problem}")
  endforeach()
  list(LENGTH problems count)
  message(FATAL_ERROR "${count} includes go up a layer (listed above).")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, no include goes up a layer")
