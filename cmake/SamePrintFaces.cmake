# cmake -DPYTHON=… -DSCRIPT=printfaces.py -DSOURCE=font.ttc -DBUILT=copy.ttc -DAGAIN=new.ttc -P SamePrintFaces.cmake
# Writes the faces of SOURCE once more into AGAIN and fails unless they are
# the bytes of BUILT, the build's copy.
execute_process(COMMAND ${PYTHON} ${SCRIPT} ${SOURCE} ${AGAIN} RESULT_VARIABLE failed)
if(failed)
  file(REMOVE ${AGAIN})
  message(FATAL_ERROR "printfaces.py failed on ${SOURCE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILT} ${AGAIN} RESULT_VARIABLE differ)
file(REMOVE ${AGAIN})
if(differ)
  message(FATAL_ERROR "${BUILT} and the faces written again from ${SOURCE} differ")
endif()
