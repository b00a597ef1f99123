#include "dir.ch"
#include "gone.ch"
x := 1
