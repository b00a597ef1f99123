? "before"
x := (
MessageBox(0, "a message from the script", "Script", 0)
? "after"
