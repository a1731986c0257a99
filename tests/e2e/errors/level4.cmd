Echo level 4
Input level5.cmd
Echo end of level 4
