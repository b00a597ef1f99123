#include "t.ch"
x := TWO
