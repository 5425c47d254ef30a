# Fuzzing build: with clang, every target of ours is built with coverage for libFuzzer and with
# AddressSanitizer and UBSan, and fuzz/ adds one libFuzzer program per reader of outside data.
# gcc builds leave this off; the replay tests of fuzz/ run in every build.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(kiv_fuzz_default ON)
else()
  set(kiv_fuzz_default OFF)
endif()
option(KIV_FUZZ "Build the libFuzzer targets (clang only)" ${kiv_fuzz_default})
if(KIV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KIV_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -Wno-unknown-warning-option)
  add_link_options(-fsanitize=address,undefined)
endif()
