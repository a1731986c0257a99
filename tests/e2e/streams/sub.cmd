   ; a comment line, not logged
Echo %2 %3 %12
Echo %1%1 and 100%% and %10
