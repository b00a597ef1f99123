#include "inc.ch"
x := FOO
