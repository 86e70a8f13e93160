# The core library (odoocore) builds without widgets: no source of it
# includes a widget header or a header of the widget library, and with its
# usage requirements a widget header does not compile.
set(_core_list ${CMAKE_CURRENT_BINARY_DIR}/odoocore_sources.txt)
string(JOIN "\n" _core_text ${ODOOCORE_SOURCES})
file(WRITE ${_core_list} "${_core_text}\n")
set(_forbidden "")
foreach(_module IN ITEMS Widgets Charts Pdf PdfWidgets Multimedia MultimediaWidgets Svg SvgWidgets)
  get_target_property(_dirs Qt6::${_module} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(_dir IN LISTS _dirs)
    if(_dir MATCHES "/Qt${_module}$")
      list(APPEND _forbidden ${_dir})
    endif()
  endforeach()
endforeach()
# Lists go over as "|"-joined texts.
string(JOIN "|" _forbidden_joined ${_forbidden})
set(_core_check_args
  -DSOURCES_FILE=${_core_list}
  -DSRC_ROOT=${PROJECT_SOURCE_DIR}/src
  "-DFORBIDDEN_DIRS=${_forbidden_joined}"
  -DCXX=${CMAKE_CXX_COMPILER}
  "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:odoocore,INTERFACE_INCLUDE_DIRECTORIES>,|>"
  "-DDEFINES=$<JOIN:$<TARGET_PROPERTY:odoocore,INTERFACE_COMPILE_DEFINITIONS>,|>")
add_test(NAME core_layer COMMAND ${CMAKE_COMMAND} ${_core_check_args}
  -DWORK=${CMAKE_CURRENT_BINARY_DIR}/core_layer -P ${CMAKE_CURRENT_SOURCE_DIR}/core/check_core_layer.cmake)
set_tests_properties(core_layer PROPERTIES TIMEOUT 120)
# The check itself: a core file with widget includes is reported, each one.
add_test(NAME core_layer_reports_widget_includes COMMAND ${CMAKE_COMMAND} ${_core_check_args}
  -DWORK=${CMAKE_CURRENT_BINARY_DIR}/core_layer_bad
  -DEXTRA_SOURCES=${CMAKE_CURRENT_SOURCE_DIR}/core/widget_includes.cpp
  -P ${CMAKE_CURRENT_SOURCE_DIR}/core/check_core_layer.cmake)
set_tests_properties(core_layer_reports_widget_includes PROPERTIES TIMEOUT 120
  FAIL_REGULAR_EXPRESSION "OdooService.h\" is outside"
  PASS_REGULAR_EXPRESSION "QtWidgets/QLabel> is a header of QtWidgets.*<QPushButton> is a header of QtWidgets.*<QChartView> is a header of QtCharts.*\"components/MobileInputBase.h\" is outside the core library")

# Tests of the core library alone: linked with neither the widget library
# nor the application object, which also shows that odoocore links without
# Qt Widgets.
file(GLOB ODOO_CORE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/core/tst_*.cpp)
foreach(src IN LISTS ODOO_CORE_TEST_SOURCES)
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE odoocore fakeodoo Qt6::Test)
  target_compile_definitions(${name} PRIVATE ODOO_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  odoo_register_test(${name})
endforeach()

# No source includes a header of a higher folder layer (see the script for
# the layers and the few placements the layout makes on purpose); the check
# itself on a small tree that breaks the order three times.
add_test(NAME folder_layers COMMAND ${CMAKE_COMMAND} -DSRC_ROOT=${PROJECT_SOURCE_DIR}/src
  -P ${CMAKE_CURRENT_SOURCE_DIR}/core/check_folder_layers.cmake)
set_tests_properties(folder_layers PROPERTIES TIMEOUT 120)
add_test(NAME folder_layers_reports_upward_includes COMMAND ${CMAKE_COMMAND}
  -DSRC_ROOT=${CMAKE_CURRENT_SOURCE_DIR}/core/layers_fixture
  -P ${CMAKE_CURRENT_SOURCE_DIR}/core/check_folder_layers.cmake)
set_tests_properties(folder_layers_reports_upward_includes PROPERTIES TIMEOUT 120
  FAIL_REGULAR_EXPRESSION "views/High.h -> Main.h"
  PASS_REGULAR_EXPRESSION "odoo/Core.h -> Main.h.*platform/Low.h -> views/High.h.*platform/Low.h -> Main.h.*3 includes go up")
