# The same warnings under GCC and Clang. CI sets BUSDRIVE_WERROR, so a new warning in the project's
# own code fails its build; library headers come in as system headers and warn about nothing.
option(BUSDRIVE_WERROR "Treat warnings in the project's own code as errors" OFF)
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(BUSDRIVE_WERROR)
  add_compile_options(-Werror)
endif()
