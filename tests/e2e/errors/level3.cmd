Echo level 3
Input level4.cmd
Echo end of level 3
