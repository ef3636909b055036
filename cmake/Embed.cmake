# The module as a shared library a host app links: one C header (include/zorvane/zorvane.h),
# the JNI layer when a JDK's headers are found, and nothing else exported.
include(GNUInstallDirs)
# The module as a host drives it, in C++: the desktop command runs on it too.
file(GLOB EMBED_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/embed/*.cpp)
list(FILTER EMBED_CORE_SOURCES EXCLUDE REGEX ".*/CApi\\.cpp$")
add_library(zorvane_embedding STATIC ${EMBED_CORE_SOURCES})
target_link_libraries(zorvane_embedding PUBLIC zorvane_module)
# A layer between the module and the app, with its own include root as the others have.
target_include_directories(zorvane_embedding PUBLIC ${CMAKE_BINARY_DIR}/layers/embed)
target_link_libraries(zorvane_app PUBLIC zorvane_embedding)

set(EMBED_SOURCES ${CMAKE_SOURCE_DIR}/src/embed/CApi.cpp)
# FindJNI does not look where Debian's javac lives unless told: start from the javac on PATH.
find_program(ZORVANE_JAVAC javac)
if(ZORVANE_JAVAC AND NOT DEFINED ENV{JAVA_HOME})
    file(REAL_PATH ${ZORVANE_JAVAC} javac_path)
    cmake_path(GET javac_path PARENT_PATH java_bin)
    cmake_path(GET java_bin PARENT_PATH java_home)
    set(JAVA_HOME ${java_home})
endif()
find_package(JNI COMPONENTS JVM)
find_package(Java COMPONENTS Development)
if(JNI_INCLUDE_DIRS)
    file(GLOB EMBED_JNI_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/embed/jni/*.cpp)
    list(APPEND EMBED_SOURCES ${EMBED_JNI_SOURCES})
endif()
add_library(zorvane_embed SHARED ${EMBED_SOURCES})
set_target_properties(zorvane_embed PROPERTIES
    OUTPUT_NAME zorvane
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/embed/exports.map)
target_include_directories(zorvane_embed PUBLIC
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>)
if(JNI_INCLUDE_DIRS)
    # GLib (already under Pango) converts text between UTF-8 and Java's UTF-16.
    pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
    target_include_directories(zorvane_embed PRIVATE ${JNI_INCLUDE_DIRS})
    target_link_libraries(zorvane_embed PRIVATE PkgConfig::GLIB)
endif()
target_link_libraries(zorvane_embed PRIVATE zorvane_embedding)
target_compile_definitions(zorvane_embed PRIVATE ZORVANE_VERSION="${PROJECT_VERSION}")
# Only the API exported: the static layers' symbols stay inside, so a host's own copy of a
# library cannot collide with ours. Every symbol is resolved at link time, except in a
# sanitizer build, whose runtime the executable brings.
target_link_options(zorvane_embed PRIVATE LINKER:--exclude-libs,ALL
    LINKER:--version-script=${CMAKE_SOURCE_DIR}/src/embed/exports.map)
string(FIND "${CMAKE_CXX_FLAGS}" "-fsanitize" ZORVANE_SANITIZED)
if(ZORVANE_SANITIZED EQUAL -1)
    target_link_options(zorvane_embed PRIVATE LINKER:-z,defs)
endif()

# The Java classes of package zorvane, and a jar of them.
if(Java_FOUND AND JNI_INCLUDE_DIRS)
    include(UseJava)
    file(GLOB EMBED_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/java/zorvane/*.java)
    set(CMAKE_JAVA_COMPILE_FLAGS -Xlint:all -Werror --release 11)
    add_jar(zorvane_jar SOURCES ${EMBED_JAVA_SOURCES} OUTPUT_NAME zorvane)
    install_jar(zorvane_jar DESTINATION ${CMAKE_INSTALL_DATADIR}/java)
endif()

# The C API's tests link the shared library alone, as a host does.
file(GLOB EMBED_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/embed/*.cpp)
add_executable(zorvane_embed_tests ${EMBED_TEST_SOURCES})
target_link_libraries(zorvane_embed_tests PRIVATE zorvane_embed GTest::gtest GTest::gtest_main)
add_dependencies(zorvane_embed_tests zorvane_demo_assets)
target_compile_definitions(zorvane_embed_tests PRIVATE
    ZORVANE_ASSET_DIR="${ZORVANE_ASSET_DIR}" ZORVANE_DEMO_ASSETS="$<TARGET_FILE:zorvane_demo_assets>")
gtest_discover_tests(zorvane_embed_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "Embed.")

install(TARGETS zorvane_embed LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_SOURCE_DIR}/include/zorvane/zorvane.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zorvane)
install(DIRECTORY ${ZORVANE_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zorvane/assets)
# Relative to where it is installed, so a copy installed under any prefix finds its own files.
file(RELATIVE_PATH ZORVANE_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
configure_file(${CMAKE_SOURCE_DIR}/cmake/zorvane.pc.in ${CMAKE_BINARY_DIR}/zorvane.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zorvane.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# A JVM or a plain C host cannot load a sanitized library; the C API's tests cover those builds.
if(NOT ZORVANE_SANITIZED EQUAL -1)
    return()
endif()
add_test(NAME EmbedExports COMMAND bash ${CMAKE_SOURCE_DIR}/tests/embed/exports_test.sh $<TARGET_FILE:zorvane_embed>)
if(Java_FOUND AND JNI_INCLUDE_DIRS)
    add_test(NAME EmbedJavaHost COMMAND bash ${CMAKE_SOURCE_DIR}/tests/embed/java_test.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(EmbedJavaHost PROPERTIES TIMEOUT 180)
endif()
add_test(NAME EmbedReadmeHosts COMMAND bash ${CMAKE_SOURCE_DIR}/tests/embed/readme_hosts_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(EmbedReadmeHosts PROPERTIES TIMEOUT 300)
