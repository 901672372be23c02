# The tests' shared fixtures, also used by the benchmarks (so they build
# without HALVORA_BUILD_TESTS):
#   halvora_testsupport_core  program folder, data file, settings, test data; no widgets
#   halvora_testsupport       adds the message recorder and the main-window fixture
set(HALVORA_TESTS_DIR ${CMAKE_SOURCE_DIR}/tests)
add_library(halvora_testsupport_core STATIC ${HALVORA_TESTS_DIR}/TestSupportCore.cpp ${HALVORA_TESTS_DIR}/TestSupportCore.h)
target_include_directories(halvora_testsupport_core PUBLIC ${HALVORA_TESTS_DIR})
target_link_libraries(halvora_testsupport_core PUBLIC halvora_core Qt6::Test)
target_compile_definitions(halvora_testsupport_core PUBLIC HALVORA_SCHEMA_FILE="${CMAKE_SOURCE_DIR}/data/schema.sql")

add_library(halvora_testsupport STATIC ${HALVORA_TESTS_DIR}/TestSupport.cpp ${HALVORA_TESTS_DIR}/TestSupport.h)
target_link_libraries(halvora_testsupport PUBLIC halvora_testsupport_core halvora_app)
