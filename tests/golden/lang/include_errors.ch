#define INC_VALUE 42
