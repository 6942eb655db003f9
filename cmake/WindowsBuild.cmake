# The Windows build, above the layers every platform shares: the pages and the
# program, and the tests. Qt for Windows is built from Debian's own qt6-base
# source by scripts/build-qt-windows.sh into a cache folder, given here as
# STAMPA_QT_WINDOWS; the host's Qt (the same version) lends moc, rcc and uic.
set(STAMPA_QT_WINDOWS "" CACHE PATH "Qt 6 for Windows (scripts/build-qt-windows.sh)")
if(STAMPA_QT_WINDOWS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${STAMPA_QT_WINDOWS})
    list(APPEND CMAKE_PREFIX_PATH ${STAMPA_QT_WINDOWS})
    set(QT_HOST_PATH /usr CACHE PATH "" FORCE)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake
        CACHE PATH "" FORCE)
    find_package(Qt6 REQUIRED COMPONENTS Widgets)
    add_subdirectory(pages)
    add_subdirectory(app)
endif()

if(STAMPA_BUILD_TESTS)
    if(CMAKE_CROSSCOMPILING)
        # GoogleTest from Debian's sources, built with the cross compiler.
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        set(STAMPA_GTEST_MAIN gtest_main)
    else()
        find_package(GTest REQUIRED)
        set(STAMPA_GTEST_MAIN GTest::gtest_main)
    endif()
    add_subdirectory(tests/windows)
endif()
