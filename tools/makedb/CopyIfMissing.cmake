# Copies SOURCE to TARGET only when TARGET does not exist: the program
# folder's OBD.db holds the user's refuelling log and is never replaced.
if(NOT EXISTS "${TARGET}")
    file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
