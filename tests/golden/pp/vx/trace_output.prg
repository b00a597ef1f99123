* switches: -P -DP
STORE 1 TO a, b, c
REPLACE f WITH 1, g WITH 2 FOR lOk
