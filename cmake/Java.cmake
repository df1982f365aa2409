# Java code, compiled as strictly as the C++.

set(QUILLBY_JAVA ${QUILLBY_JDK}/bin/java)

# quillby_jar(name FOLDERS folder... [CLASS_PATH jar...] [OPTIONS option...] [MAIN class])
# A target that packs every Java source below the folders. Its property JAR_FILE names the result.
function(quillby_jar name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" MAIN "FOLDERS;CLASS_PATH;OPTIONS")
    list(TRANSFORM arg_FOLDERS APPEND /*.java)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${arg_FOLDERS})
    set(classes ${CMAKE_CURRENT_BINARY_DIR}/${name}_classes)
    set(jar ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${name}.jar)
    string(JOIN : class_path ${classes} ${arg_CLASS_PATH})
    if(arg_MAIN)
        set(main --main-class ${arg_MAIN})
    endif()
    add_custom_command(
        OUTPUT ${jar}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${classes}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${classes}
        COMMAND ${QUILLBY_JAVAC} --release 17 -encoding UTF-8 -Xlint:all -Werror ${arg_OPTIONS}
                -cp ${class_path} -d ${classes} ${sources}
        COMMAND ${QUILLBY_JDK}/bin/jar --create --file ${jar} ${main} -C ${classes} .
        DEPENDS ${sources} ${arg_CLASS_PATH}
        COMMENT "Building ${name}.jar"
        VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${jar})
    set_target_properties(${name} PROPERTIES JAR_FILE ${jar})
endfunction()
