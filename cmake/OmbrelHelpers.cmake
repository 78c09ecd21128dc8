# ombrel_library(NAME DIR [QT] LINKS ...): a static library made of every .cpp directly in DIR.
# Files whose name starts with "Qt" are left out unless QT is given; they go into the Qt side
# library of the same directory, so the standard C++ layers never pull in Qt by accident.
function(ombrel_library name)
    cmake_parse_arguments(ARG "QT_ONLY" "" "LINKS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(selected)
    foreach(f IN LISTS sources headers)
        get_filename_component(base ${f} NAME)
        set(is_qt FALSE)
        if(base MATCHES "^Qt")
            set(is_qt TRUE)
        endif()
        if(base IN_LIST ARG_EXCLUDE)
            continue()
        endif()
        if((ARG_QT_ONLY AND is_qt) OR (NOT ARG_QT_ONLY AND NOT is_qt))
            list(APPEND selected ${f})
        endif()
    endforeach()
    set(compiled ${selected})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${name} STATIC ${selected})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    else()
        # Header-only so far.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    endif()
endfunction()

# ombrel_test(NAME [GUI] LINKS ...): one GoogleTest executable of every .cpp in DIR, registered with
# ctest test by test. GUI tests get a QApplication, the others a QCoreApplication. Tests run on
# Qt's offscreen platform so that none ever needs a display.
function(ombrel_test name)
    cmake_parse_arguments(ARG "GUI" "" "LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    set_property(GLOBAL APPEND PROPERTY ombrel_test_targets ${name})
    if(ARG_GUI)
        set(test_main ombrel_test_main_gui)
    else()
        set(test_main ombrel_test_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} ${test_main} ombrel_test_support GTest::gtest GTest::gmock)
    gtest_discover_tests(${name}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "OMBREL_SAMPLES=set:${PROJECT_SOURCE_DIR}/../shared/samples"
        DISCOVERY_TIMEOUT 60)
endfunction()
