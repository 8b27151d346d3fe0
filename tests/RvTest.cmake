# How a test program is registered with CTest. Every test program is compiled with
# RV_TEST_DEFINITIONS (where the shipped data files are and where screenshots go), and runs in the
# C.UTF-8 locale, whatever the developer's (the national formats follow the locale); a test of
# another locale sets its own.
set(RV_TEST_DEFINITIONS
    RV_DATA_DIR="${RV_DATA_DIR}"
    SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")

# rv_add_qt_test(NAME SOURCES file... LIBS library... [DEFINITIONS definition...])
# A QtTest program with the window helpers of the tests; one CTest test, run on the offscreen
# platform.
function(rv_add_qt_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBS;DEFINITIONS")
    add_executable(${name} ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${arg_LIBS} test_support_ui Qt6::Test)
    target_compile_definitions(${name} PRIVATE ${RV_TEST_DEFINITIONS} ${arg_DEFINITIONS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
                                            ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8)
endfunction()

# rv_add_gtest(NAME SOURCES file... LIBS library... [DEFINITIONS definition...] [GUI])
# A GoogleTest program; each of its tests is a CTest test. GUI: the program runs with a
# QApplication on the offscreen platform and has the window helpers of the tests.
function(rv_add_gtest name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "GUI" "" "SOURCES;LIBS;DEFINITIONS")
    add_executable(${name} ${arg_SOURCES})
    target_compile_definitions(${name} PRIVATE ${RV_TEST_DEFINITIONS} ${arg_DEFINITIONS})
    if(arg_GUI)
        target_link_libraries(${name} PRIVATE ${arg_LIBS} test_support_ui gtest_gui_main)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
                       ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8)
    else()
        target_link_libraries(${name} PRIVATE ${arg_LIBS} test_support GTest::gtest_main)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
            PROPERTIES ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8)
    endif()
endfunction()
