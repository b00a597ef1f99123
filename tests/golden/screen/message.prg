// An engine message on the full screen: a box that waits for a key.
PROCEDURE Main()
   CLS
   @ 3, 0 SAY Replicate("#", 80)
   ? 1 + "a"
   @ 22, 0 SAY "after the message"
   Inkey(0)
RETURN
