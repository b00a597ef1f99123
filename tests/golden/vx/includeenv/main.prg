#include "b.ch"
x := SEVEN
