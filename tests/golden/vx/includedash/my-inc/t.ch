#define T_VALUE "found"
