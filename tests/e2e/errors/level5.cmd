Echo level 5
Input level6.cmd
Echo end of level 5
