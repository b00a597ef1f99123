* switches: -P -DE
? f(1, (2+3), a[4]), {|x| x}
