// A first script: run it with  vx examples/hello.prg -R
PROCEDURE Main()
   LOCAL aNames := { "Ada", "Grace", "Edsger" }, i, nTotal := 0

   ? "Hello from vx, today is", DToC(Date())
   FOR i := 1 TO Len(aNames)
      ? PadR(aNames[i], 8), Greeting(aNames[i])
      nTotal += Len(aNames[i])
   NEXT
   ? "Letters in all names:", nTotal
   ? "Factorial of 10:", Factorial(10)
RETURN

FUNCTION Greeting(cName)
   IF Len(cName) > 4
      RETURN "has a long name"
   ENDIF
RETURN "has a short name"

FUNCTION Factorial(n)
   IF n <= 1
      RETURN 1
   ENDIF
RETURN n * Factorial(n - 1)
