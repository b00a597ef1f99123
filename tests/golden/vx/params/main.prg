PROCEDURE Main(a, b)
? "params:", a, b
RETURN
