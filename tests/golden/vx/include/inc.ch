#define FOO 42

#define BAR 1
