Output out.txt
Echo accepted
