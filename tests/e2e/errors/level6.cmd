Echo level 6
Input level7.cmd
Echo end of level 6
