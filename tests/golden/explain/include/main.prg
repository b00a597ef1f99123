#include "mine.ch"
GREET "World"
