#include "self.prg"
x := 1
