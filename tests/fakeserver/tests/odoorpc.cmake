# Cross-check of the fake server (8.0 mode) with Debian's python3-odoorpc.
add_executable(fake-odoo-serve ${PROJECT_SOURCE_DIR}/tests/fakeserver/tests/fake_odoo_serve.cpp)
target_link_libraries(fake-odoo-serve PRIVATE fakeodoo)
if(EXISTS /usr/bin/python3)
  add_test(NAME fake_odoorpc_crosscheck
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/fakeserver/tests/odoorpc_crosscheck.py
            $<TARGET_FILE:fake-odoo-serve> ${PROJECT_SOURCE_DIR}/tests/fakeserver/tests/fixtures/basic)
  set_tests_properties(fake_odoorpc_crosscheck PROPERTIES
    ENVIRONMENT "${ODOO_TEST_ENV}" TIMEOUT 120 SKIP_RETURN_CODE 77)
else()
  message(STATUS "/usr/bin/python3 not found: the odoorpc cross-check of the fake server is not registered")
endif()
