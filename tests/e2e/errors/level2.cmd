Echo level 2
Input level3.cmd
Echo end of level 2
