# The print faces: Noto Sans CJK SC and Noto Sans Mono CJK SC of each weight,
# copied under the program's own family names without the code points that
# share the ideographs' glyphs (tools/printfaces.py says why), into fonts/
# beside the program, where the program, its tools and the tests load them.
# Debian's python3-fonttools does the copying: the Python found first on the
# PATH may be another one without it, so Debian's own is tried first.
set(TUNVEX_NOTO_CJK_DIR /usr/share/fonts/opentype/noto CACHE PATH
  "The folder of NotoSansCJK-Regular.ttc and NotoSansCJK-Bold.ttc (Debian package fonts-noto-cjk)")
set(tunvex_pythons)
if(EXISTS /usr/bin/python3)
  list(APPEND tunvex_pythons /usr/bin/python3)
endif()
find_program(tunvex_path_python python3 NO_CACHE)
if(tunvex_path_python)
  list(APPEND tunvex_pythons ${tunvex_path_python})
endif()
set(tunvex_python)
foreach(candidate ${tunvex_pythons})
  execute_process(COMMAND ${candidate} -c "import fontTools.ttLib" RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(NOT failed)
    set(tunvex_python ${candidate})
    break()
  endif()
endforeach()
if(NOT tunvex_python)
  message(FATAL_ERROR "No python3 with fontTools (Debian package python3-fonttools): run scripts/install-deps")
endif()

set(tunvex_print_faces)
foreach(weight Regular Bold)
  set(source ${TUNVEX_NOTO_CJK_DIR}/NotoSansCJK-${weight}.ttc)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing (Debian package fonts-noto-cjk): run scripts/install-deps, "
      "or give its folder with -DTUNVEX_NOTO_CJK_DIR=...")
  endif()
  set(copy ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/tunvex-print-${weight}.ttc)
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts
    COMMAND ${tunvex_python} ${PROJECT_SOURCE_DIR}/tools/printfaces.py ${source} ${copy}
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/tools/printfaces.py
    COMMENT "Writing the print faces fonts/tunvex-print-${weight}.ttc")
  list(APPEND tunvex_print_faces ${copy})
endforeach()
add_custom_target(tunvex-print-faces DEPENDS ${tunvex_print_faces})

# The same fonts give the same faces, byte for byte: the script is run once
# more and its output compared with the build's copy.
add_test(NAME PrintFaces.TheSameFontsGiveTheSameBytes
  COMMAND ${CMAKE_COMMAND} -DPYTHON=${tunvex_python} -DSCRIPT=${PROJECT_SOURCE_DIR}/tools/printfaces.py
    -DSOURCE=${TUNVEX_NOTO_CJK_DIR}/NotoSansCJK-Regular.ttc
    -DBUILT=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/tunvex-print-Regular.ttc
    -DAGAIN=${CMAKE_CURRENT_BINARY_DIR}/tunvex-print-Regular-again.ttc
    -P ${PROJECT_SOURCE_DIR}/cmake/SamePrintFaces.cmake)
set_tests_properties(PrintFaces.TheSameFontsGiveTheSameBytes PROPERTIES TIMEOUT 120)
