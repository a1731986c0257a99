; Data THIS at the keyboard reads the typed lines up to END (any case); a
; saved file holds the loaded rows. The keyboard lines are in stdin.
Input KEY
