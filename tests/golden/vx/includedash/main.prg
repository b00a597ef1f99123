#include "t.ch"
? T_VALUE
