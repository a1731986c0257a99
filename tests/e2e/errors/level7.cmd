Echo level 6 is never reached
