// A block comment that is never closed hides the rest of the text.
PROCEDURE Main()
   ? "before"
   /* never closed
   ? "hidden"
RETURN
