# corvan_embed(TARGET SYMBOL FILE)
# Links the bytes of FILE into TARGET as read-only data through one generated assembler file
# with `.incbin`, so that a large file never becomes megabytes of C++ source. C++ sees them as
#   extern "C" const unsigned char SYMBOL_data[];
#   extern "C" const unsigned long long SYMBOL_size;
# Both symbols are hidden: the data never joins a shared library's exported names.
function(corvan_embed target symbol file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "corvan_embed: ${file} is missing (scripts/setup installs it)")
  endif()
  set(assembly "${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.S")
  file(WRITE "${assembly}.in" "\
    .section .rodata.${symbol},\"a\",@progbits
    .balign 16
    .globl ${symbol}_data
    .hidden ${symbol}_data
    .type ${symbol}_data, @object
${symbol}_data:
    .incbin \"${file}\"
.L${symbol}_end:
    .size ${symbol}_data, .L${symbol}_end - ${symbol}_data
    .balign 8
    .globl ${symbol}_size
    .hidden ${symbol}_size
    .type ${symbol}_size, @object
${symbol}_size:
    .quad .L${symbol}_end - ${symbol}_data
    .size ${symbol}_size, 8
    .section .note.GNU-stack,\"\",@progbits
")
  # Rewritten only when the text changes, so that a reconfigure does not rebuild the target.
  configure_file("${assembly}.in" "${assembly}" COPYONLY)
  set_source_files_properties("${assembly}" PROPERTIES OBJECT_DEPENDS "${file}")
  target_sources(${target} PRIVATE "${assembly}")
endfunction()
