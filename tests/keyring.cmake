# Tests of the credential store against a real secret service. Each
# tests/keyring/tst_*.cpp runs inside tests/with-keyring.sh: a private D-Bus
# session with an unlocked gnome-keyring.
file(GLOB ODOO_KEYRING_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/keyring/tst_*.cpp)
foreach(src IN LISTS ODOO_KEYRING_TEST_SOURCES)
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE odootestsupport)
  target_link_options(${name} PRIVATE ${ODOO_TEST_LINK_OPTIONS})
  add_test(NAME ${name} COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/with-keyring.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${ODOO_TEST_ENV}"
    TIMEOUT 300)
endforeach()
