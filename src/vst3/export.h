// CORVAN_EXPORT marks a function of the library's export list: C linkage and default
// visibility (everything else is hidden). The version script built from cmake/exports.txt
// decides what the dynamic symbol table finally shows; a test compares the two.
#pragma once

#define CORVAN_EXPORT extern "C" __attribute__((visibility("default")))
